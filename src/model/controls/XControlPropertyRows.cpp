/*
 * Fills a control's property sheet and writes edits from it back into the control and its first
 * binding. XaddRows puts the rows that depend on the control kind first and then the four shared
 * by all kinds, while XapplyEdit takes a row id with its new value and stores it. The two have to
 * agree on the form of a value: options shown one above the stored number are lowered by one on
 * the way back. XapplyEdit returns true after passing the modified state to the parent, and false
 * when an edit is refused, does not apply or, for many rows, changes nothing.
 */
#include "XControlPropertyRows.h"
#include "XControlBaseComponent.h"
#include "XControlDescriptions.h"
#include "XControlValueConverter.h"
#include "XControlValueRules.h"

#include <base/parameters/XDSP3rdPartyParameterID.h>
#include <base/parameters/XDSPGenericParameterID.h>
#include <base/parameters/XDSPKavrelParameterID.h>
#include <base/parameters/XPropertyDataList.h>
#include <base/settings/XSystemSetting.h>
#include <base/utilities/XUtility.h>
#include <model/container/XProjectContainer.h>

namespace
{
    // Message-table rows of the refusals.
    constexpr int controlBaseComponentPropertiesInvalidIPMessageRow = 53;
    constexpr int removeFailedMessageRow = 63;
    constexpr int invalidPortMessageRow = 143;
    constexpr int maxBelowMinMessageRow = 145;
    constexpr int minAboveMaxMessageRow = 146;

    // Type tag the first key attribute has to carry before it is read or replaced as the object
    // name.
    constexpr int luaTextAttributeType = 12;
    // Options are one above the stored number of decimals, so option 5 stores 4.
    constexpr int maximumDecimalOption = 5;

    // Shown when the binding has no text attribute at index 0.
    const juce::String unknownObjectName ("Unknown object name");

    bool superUserMode()
    {
        return XSystemSetting::XgetSettings().superUser;
    }

    // Packs the strings into one var holding an array, so a whole list travels as the value of a
    // single row.
    juce::var textList (const juce::StringArray& entries)
    {
        juce::Array<juce::var> list;

        for (const auto& entry : entries)
            list.add (entry);

        return juce::var (list);
    }

    juce::String luaObjectNameOf (const XDSPGenericParameterID& binding)
    {
        const auto& keys = binding.keyAttributes;

        // The count is tested first, so typeList[0] is not read when there are no attributes.
        if (keys.count < 1 || keys.typeList[0] != luaTextAttributeType)
            return unknownObjectName;

        // The stored length bounds the read, so the text needs no terminating zero.
        return juce::String::fromUTF8 (reinterpret_cast<const char*> (keys.locationList[0]), (int) keys.lengthList[0]);
    }
}

//==============================================================================
void XControlPropertyRows::XaddRows (XPropertyDataList& list, bool editing, bool dragAndDrop)
{
    // The kind rows may stop early, for example without a project or with a binding of another
    // class; the shared rows below are added all the same.
    xaddKindRows (list, editing, dragAndDrop);

    // Unlike lockedReadOnly in xaddKindRows, this ignores nonEditable: while editing with drag and
    // drop, a nonEditable control still has writable limits but a locked port.
    const bool sheetReadOnly = ! (editing && dragAndDrop);
    const auto maximum = (int) owner.xeffectiveMaximum();
    const auto minimum = (int) owner.xeffectiveMinimum();

    list.XaddPropertyData (KPROP_SHOW_VALUE_UNIT, sheetReadOnly, owner.showUnit);
    // The limits pass through the control's own display text, so they can appear as value names
    // rather than numbers.
    list.XaddPropertyData (KPROP_UI_MAX_VALUE, sheetReadOnly, owner.XgetDSPDisplayStirngFromDisplayRawValue (maximum));
    list.XaddPropertyData (KPROP_UI_MIN_VALUE, sheetReadOnly, owner.XgetDSPDisplayStirngFromDisplayRawValue (minimum));
    // A step is a difference of values, never one of the values' names
    // ("Muted" for the 1 of a mute).
    list.XaddPropertyData (KPROP_UI_STEP_SIZE, sheetReadOnly, converter.XnumberTextOf (owner.xeffectiveStep()));
}

void XControlPropertyRows::xaddKindRows (XPropertyDataList& list, bool editing, bool dragAndDrop)
{
    // Writable needs all three: editing, drag and drop, and a control that is not nonEditable.
    const bool lockedReadOnly = ! (editing && dragAndDrop && ! owner.nonEditable);
    const bool superUser = superUserMode();
    auto* project = owner.xgetProject();
    // Rows with a single value describe the first binding, even when the control has several; the
    // others appear in the control list.
    auto* primary = owner.parameterIDs.isEmpty() ? nullptr : owner.parameterIDs.getFirst();

    // Device id 0 gives an empty name without a lookup.
    auto deviceNameOrEmpty = [this] (juce::uint16 device) { return device == 0 ? juce::String() : descriptions.XdeviceNameOf (device); };

    auto genericControlList = [&]
    {
        juce::StringArray entries;

        // Bindings of another class are left out. An entry is the device name, a line break, two
        // spaces and the parameter description; for device 0 the first line is empty.
        for (auto* binding : owner.parameterIDs)
            if (auto* generic = dynamic_cast<XDSPGenericParameterID*> (binding))
                entries.add (deviceNameOrEmpty (generic->XgetDeviceProjectPermID()) + "\n  " + generic->XgetParameterDescriptionName());

        return textList (entries);
    };

    switch (owner.controlKind)
    {
        case 1:
        {
            auto* kavrel = dynamic_cast<XDSPKavrelParameterID*> (primary);

            // Names are looked up by project ids, so without a project or a matching first binding
            // this kind adds no rows of its own.
            if (project == nullptr || kavrel == nullptr)
                return;

            const auto device = kavrel->XgetDeviceProjectPermID();
            const auto module = kavrel->XgetModulePermID();
            const auto parameterText = descriptions.XparameterNameOf (device, module, kavrel->XgetDSPParamID())
                                     + " (" + juce::String ((int) kavrel->XgetDSPParamID()) + ")";

            // A preset button gets a fixed set of read-only rows for its first binding and leaves
            // before the control list is built.
            if (owner.XisPresetButtonControl())
            {
                list.XaddPropertyData (KPROP_MODULE_TYPE_NUM, true, (int) kavrel->XgetDSPModType());
                list.XaddPropertyData (KPROP_PARAMETER_ID, true, parameterText);
                list.XaddPropertyData (KPROP_DEVICE_NAME, true, descriptions.XdeviceNameOf (device));
                list.XaddPropertyData (KPROP_MODULE_NAME_ID, true, descriptions.XmoduleNameOf (device, module) + " (" + juce::String (module) + ")");
                // Channel and aux ids count from 0 and are shown from 1, so channel 0 with aux 2
                // reads 1 and 3.
                list.XaddPropertyData (KPROP_CHANNEL_ID, true, (int) kavrel->XgetDSPChannelID() + 1);
                list.XaddPropertyData (KPROP_AUX_ID, true, (int) kavrel->XgetDSPAuxID() + 1);
                return;
            }

            if (superUser)
                list.XaddPropertyData (KPROP_NON_CONTROLLABLE, lockedReadOnly, owner.nonControllable);

            list.XaddPropertyData (KPROP_MODULE_TYPE_NUM, true, (int) kavrel->XgetDSPModType());
            list.XaddPropertyData (KPROP_PARAMETER_ID, true, parameterText);

            juce::StringArray entries;

            for (auto* binding : owner.parameterIDs)
            {
                auto* entry = dynamic_cast<XDSPKavrelParameterID*> (binding);

                if (entry == nullptr)
                    continue;

                const auto entryDevice = entry->XgetDeviceProjectPermID();
                const auto entryModule = entry->XgetModulePermID();
                // Gives a two-line entry such as a device name, then a module name with "(7): Ch 1
                // Aux 3" for module 7, channel 0 and aux 2.
                entries.add (descriptions.XdeviceNameOf (entryDevice) + "\n  " + descriptions.XmoduleNameOf (entryDevice, entryModule)
                             + " (" + juce::String (entryModule) + "): Ch " + juce::String ((int) entry->XgetDSPChannelID() + 1)
                             + " Aux " + juce::String ((int) entry->XgetDSPAuxID() + 1));
            }

            // Not read-only, because XapplyEdit takes an index from this row and removes that
            // binding.
            list.XaddPropertyData (KPROP_CONTROL_LIST, false, textList (entries));
            return;
        }

        case 2:
        {
            auto* binding = dynamic_cast<XDSP3rdPartyParameterID*> (primary);

            if (binding == nullptr)
                return;

            // Shown as an option counted from 1: 2 stored decimals appear as 3, and XapplyEdit
            // subtracts the 1 again.
            list.XaddPropertyData (KPROP_NUM_OF_DECIMAL, lockedReadOnly, binding->dspDecimals + 1);
            list.XaddPropertyData (KPROP_DISPLAY_UNIT, lockedReadOnly, binding->dspUnit);
            list.XaddPropertyData (KPROP_3RD_PARTY_DESCRIPTION, lockedReadOnly, binding->XgetParameterDescriptionName());
            list.XaddPropertyData (KPROP_DEVICE_IP, lockedReadOnly, binding->ipAddress);
            list.XaddPropertyData (KPROP_PORT, lockedReadOnly, binding->port);
            list.XaddPropertyData (KPROP_PROTOCOL, lockedReadOnly, binding->transport + 1);

            // The keep-connected row belongs to transport 0, which the protocol row shows as 1.
            if (binding->transport == 0)
                list.XaddPropertyData (KPROP_KEEP_CONNECTED, lockedReadOnly, binding->keepTCPConnection);

            list.XaddPropertyData (KPROP_PERIODIC_READ, lockedReadOnly, binding->periodicRead);
            return;
        }

        case 3:
        {
            auto* binding = dynamic_cast<XDSPGenericParameterID*> (primary);

            if (project == nullptr || binding == nullptr)
                return;

            // For this kind these rows depend on super user mode alone; editing and drag and drop
            // play no part.
            list.XaddPropertyData (KPROP_NUM_OF_DECIMAL, ! superUser, binding->dspDecimals + 1);
            list.XaddPropertyData (KPROP_DISPLAY_UNIT, ! superUser, binding->displayUnit);

            // With two or more bindings the list replaces the device name, description and network
            // rows, which describe a single binding.
            if (owner.parameterIDs.size() >= 2)
            {
                list.XaddPropertyData (KPROP_CONTROL_LIST, false, genericControlList());
                return;
            }

            list.XaddPropertyData (KPROP_DEVICE_NAME, true, deviceNameOrEmpty (binding->XgetDeviceProjectPermID()));
            list.XaddPropertyData (KPROP_CONTROL_DESCRIPTION, ! superUser, owner.description);

            // Outside super user mode the address, periodic read, delay and non-controllable rows
            // are left out, not just locked.
            if (superUser)
            {
                list.XaddPropertyData (KPROP_DEVICE_IP, lockedReadOnly, binding->ipAddress);
                list.XaddPropertyData (KPROP_PERIODIC_READ, lockedReadOnly, binding->periodicRead);
                list.XaddPropertyData (KPROP_NETWORK_DELAY_MS, lockedReadOnly, owner.networkDelay);
                list.XaddPropertyData (KPROP_NON_CONTROLLABLE, lockedReadOnly, owner.nonControllable);
            }

            return;
        }

        case 4:
        {
            auto* binding = dynamic_cast<XDSPGenericParameterID*> (primary);

            if (binding == nullptr)
                return;

            if (owner.parameterIDs.size() >= 2)
            {
                // The project is required here for the whole group, whereas with a single binding
                // its absence costs just the device name row.
                if (project == nullptr)
                    return;

                list.XaddPropertyData (KPROP_NUM_OF_DECIMAL, lockedReadOnly, binding->dspDecimals + 1);
                list.XaddPropertyData (KPROP_DISPLAY_UNIT, lockedReadOnly, binding->displayUnit);
                list.XaddPropertyData (KPROP_CONTROL_LIST, false, genericControlList());
                return;
            }

            list.XaddPropertyData (KPROP_NUM_OF_DECIMAL, lockedReadOnly, binding->dspDecimals + 1);
            list.XaddPropertyData (KPROP_DISPLAY_UNIT, lockedReadOnly, binding->displayUnit);
            list.XaddPropertyData (KPROP_CONTROL_DESCRIPTION, lockedReadOnly, owner.description);
            list.XaddPropertyData (KPROP_NON_CONTROLLABLE, lockedReadOnly, owner.nonControllable);
            list.XaddPropertyData (KPROP_LUA_UI_OBJECT_NAME, lockedReadOnly, luaObjectNameOf (*binding));

            if (project != nullptr)
                list.XaddPropertyData (KPROP_DEVICE_NAME, true, deviceNameOrEmpty (binding->XgetDeviceProjectPermID()));

            return;
        }

        default:
            return;
    }
}

//==============================================================================
bool XControlPropertyRows::XapplyEdit (KavrelPropertyID id, juce::var& value)
{
    // Edits of binding fields go to this first binding; further bindings of the control are left
    // as they are.
    auto* primary = owner.parameterIDs.isEmpty() ? nullptr : owner.parameterIDs.getFirst();
    // The casts are tied to the control kind, so at most one of the two pointers is set. For kind
    // 1 both stay null, and the cases that need a binding return false.
    auto* thirdParty = owner.controlKind == 2 ? dynamic_cast<XDSP3rdPartyParameterID*> (primary) : nullptr;
    auto* generic = (owner.controlKind == 3 || owner.controlKind == 4) ? dynamic_cast<XDSPGenericParameterID*> (primary) : nullptr;

    // Ends each successful edit: the parent learns of the change and the caller gets true.
    auto markModified = [this]
    {
        owner.XpropagateParentModifiedState (true);
        return true;
    };

    // Shows the message of the given table row and returns false, so a refused edit can leave in
    // one statement.
    auto warn = [] (int row)
    {
        XComponent::xshowWarningMessage (row);
        return false;
    };

    auto numberOf = [this] (const juce::var& text, int& raw)
    {
        const auto s = text.toString();

        // Text that is not a number is refused without a message, and raw keeps its old value.
        if (! XUtility::XisDoubleNumberString (s))
            return false;

        // This variant has no max/min check, since the number may itself be a new limit outside
        // the present ones.
        raw = owner.XconvertDisplayDoubleToDisplayRawValueWithoutMaxMinCheck (XUtility::XparseDouble (s));
        return true;
    };

    switch ((int) id)
    {
        case KPROP_CONTROL_LIST:
        {
            const int index = (int) value;

            // The value is an index into parameterIDs. At least two bindings are required, so the
            // last one cannot be removed through this row.
            if (owner.parameterIDs.size() < 2 || index < 0 || index >= owner.parameterIDs.size())
                return false;

            if (! owner.XremoveDSPParameter (owner.parameterIDs[index]))
                return warn (removeFailedMessageRow);

            // Runs after the removal, so the cache is built from the bindings that remain.
            owner.XupdateDSPParameterCache();
            return markModified();
        }

        case KPROP_UI_MAX_VALUE:
        {
            int raw = 0;

            // An unchanged limit leaves here before the range test, so confirming the old value
            // raises no warning.
            if (! numberOf (value, raw) || raw == owner.uiMax)
                return false;

            // Equal limits are refused too: with uiMin at 10, a new maximum of 10 warns and 11 is
            // stored.
            if (raw <= owner.uiMin)
                return warn (maxBelowMinMessageRow);

            owner.uiMax = raw;
            // The new limit has to be in uiMax before this call, which takes the limits from the
            // control's fields.
            owner.xupdateLuaControlParameterMaxMinFromUI();
            return markModified();
        }

        case KPROP_UI_MIN_VALUE:
        {
            int raw = 0;

            if (! numberOf (value, raw) || raw == owner.uiMin)
                return false;

            // Mirror of the maximum: with uiMax at 100, a new minimum of 100 warns and 99 is
            // stored.
            if (raw >= owner.uiMax)
                return warn (minAboveMaxMessageRow);

            owner.uiMin = raw;
            owner.xupdateLuaControlParameterMaxMinFromUI();
            return markModified();
        }

        case KPROP_UI_STEP_SIZE:
        {
            int raw = 0;

            if (! numberOf (value, raw) || raw == owner.uiStep)
                return false;

            // The step is stored without a test against the limits, and the update that follows a
            // changed limit is not called.
            owner.uiStep = raw;
            return markModified();
        }

        case KPROP_SHOW_VALUE_UNIT:
        {
            const bool show = (bool) value;

            if (show == owner.showUnit)
                return false;

            owner.showUnit = show;
            // The value itself has not changed, so the text has to be rebuilt explicitly for the
            // unit to appear or vanish.
            owner.XforceUpdateDisplayString();
            return markModified();
        }

        case KPROP_3RD_PARTY_DESCRIPTION:
        {
            if (thirdParty == nullptr)
                return false;

            thirdParty->XsetParameterDescriptionName (value.toString());
            return markModified();
        }

        case KPROP_DEVICE_IP:
        {
            if (thirdParty == nullptr && generic == nullptr)
                return false;

            const auto text = value.toString();

            // A conversion result of 0 stands for an invalid address; the old address then stays
            // in place.
            if (XUtility::XconvertStringToIPAddress (text) == 0)
                return warn (controlBaseComponentPropertiesInvalidIPMessageRow);

            if (thirdParty != nullptr)
                thirdParty->ipAddress = text;
            else
                generic->ipAddress = text;

            return markModified();
        }

        case KPROP_PORT:
        {
            if (thirdParty == nullptr)
                return false;

            const int port = (int) value;

            if (port == thirdParty->port)
                return false;

            // Accepts 1 to 65535, both ends included; 0 and 65536 both warn and leave the old
            // port.
            if (port < 1 || port > 65535)
                return warn (invalidPortMessageRow);

            thirdParty->port = port;
            return markModified();
        }

        case KPROP_PROTOCOL:
        {
            if (thirdParty == nullptr)
                return false;

            // Undoes the 1 added for display: option 1 stores transport 0. Choosing the present
            // option again still reports a modification.
            const int transport = (int) value - 1;

            if (transport != thirdParty->transport)
                thirdParty->transport = transport;

            return markModified();
        }

        case KPROP_KEEP_CONNECTED:
        {
            if (thirdParty == nullptr)
                return false;

            thirdParty->keepTCPConnection = (bool) value;
            return markModified();
        }

        case KPROP_PERIODIC_READ:
        {
            // Kind 4 also has a generic binding but is turned away here, in line with its sheet,
            // which has no periodic read row.
            if (owner.controlKind == 3 && generic != nullptr)
                generic->periodicRead = (bool) value;
            else if (thirdParty != nullptr)
                thirdParty->periodicRead = (bool) value;
            else
                return false;

            return markModified();
        }

        case KPROP_NUM_OF_DECIMAL:
        {
            // Points at the field of whichever binding class is present, so the range test and the
            // store below serve both.
            int* decimals = thirdParty != nullptr ? &thirdParty->dspDecimals
                          : generic != nullptr ? &generic->dspDecimals : nullptr;

            if (decimals == nullptr)
                return false;

            const int option = (int) value;

            // Choosing the present option again counts as a successful edit and still marks the
            // parent modified.
            if (option - 1 == *decimals)
                return markModified();

            // With 2 decimals stored, option 5 stores 4, while option 6 is refused without a
            // message and the 2 stays.
            if (option > maximumDecimalOption)
                return false;

            *decimals = option - 1;
            return markModified();
        }

        case KPROP_DISPLAY_UNIT:
        {
            bool changed = false;

            if (thirdParty != nullptr)
            {
                thirdParty->XsetDisplayUnit (value.toString(), changed);
                // The shown text is made again from the raw value already held, after the new unit
                // is in the binding, so it does not wait for the next value to arrive.
                owner.displayString = thirdParty->XconvertUIRawToUIString (owner.displayRawValue);

                if (owner.showUnit)
                    owner.displayString << thirdParty->dspUnit;

                return markModified();
            }

            if (generic != nullptr)
            {
                generic->XsetDisplayUnit (value.toString(), changed);
                owner.displayString = generic->XconvertUIRawToUIString (owner.displayRawValue);

                // The unit is added from the binding's field rather than from the typed text, so
                // the display follows what was actually stored.
                if (owner.showUnit)
                    owner.displayString << generic->displayUnit;

                return markModified();
            }

            return false;
        }

        case KPROP_NETWORK_DELAY_MS:
        {
            const int delay = (int) value;

            // The delay belongs to the control, not to a binding, so there is no test of the kind.
            // XControlOnlinePath::XsendValue hands it to the proxies with each value.
            if (delay == owner.networkDelay)
                return false;

            owner.networkDelay = delay;
            return markModified();
        }

        case KPROP_NON_CONTROLLABLE:
        {
            const bool flag = (bool) value;

            // Also a field of the control itself; setting it to its present state returns false
            // and leaves the parent's modified state alone.
            if (flag == owner.nonControllable)
                return false;

            owner.nonControllable = flag;
            return markModified();
        }

        case KPROP_CONTROL_DESCRIPTION:
        {
            // Kinds 3 and 4 keep this text in the control, whereas the description of kind 2 goes
            // into its binding through a row of its own.
            if (owner.controlKind != 3 && owner.controlKind != 4)
                return false;

            owner.description = value.toString();
            return markModified();
        }

        case KPROP_LUA_UI_OBJECT_NAME:
        {
            // Same conditions as in luaObjectNameOf: where the sheet shows the unknown-name text
            // there is no text attribute to replace, and the edit is refused.
            if (owner.controlKind != 4 || generic == nullptr || generic->keyAttributes.count < 1
                || generic->keyAttributes.typeList[0] != luaTextAttributeType)
                return false;

            generic->XreplaceKeyAttr (0, value.toString());
            return markModified();
        }

        // Rows without a case here, such as the module type or the device name, cannot be changed
        // through this method.
        default:
            return false;
    }
}
