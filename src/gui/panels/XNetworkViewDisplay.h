#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>

//==============================================================================
/**
    The device area of the network view: the interface line, then one plain
    row per device found (name, model, IP address, online or offline), in
    which the user selects the devices a new project is made from.

    Filled from outside (the application follows the physical devices and
    hands in the rows); keeps the selection by device id across refills.

    Message thread.
*/
class XNetworkViewDisplay : public juce::Component,
                            private juce::ListBoxModel
{
public:
    XNetworkViewDisplay();
    ~XNetworkViewDisplay() override;

    /** The line naming the interfaces the devices are searched on. */
    juce::Label interfaceLabel;

    /** One device as the list shows it. */
    struct XDeviceRow
    {
        juce::int64 id = 0;
        juce::String name, model, ip;
        bool online = false;

        bool operator== (const XDeviceRow& other) const
        {
            return id == other.id && name == other.name && model == other.model && ip == other.ip && online == other.online;
        }
    };

    /** Replaces the rows; selected devices that are still listed stay selected. */
    void XsetDeviceRows (const juce::Array<XDeviceRow>& rows);
    const juce::Array<XDeviceRow>& XgetDeviceRows() const noexcept   { return deviceRows; }

    /** The ids of the selected rows, in list order. */
    juce::Array<long long> XgetSelectedDeviceIds() const;

    /** Selects the rows of these ids (the others are deselected). */
    void XselectDevices (const juce::Array<long long>& ids);

    /** Called when the selection changes. */
    std::function<void()> onSelectionChanged;

    /** The text of a row: name (or "(unnamed)"), model, address, state. */
    static juce::String XbuildRowText (const XDeviceRow& row);

    /** The interface line for addresses: the heading followed by "  [address]"
        per address, or by "No interface detected." when there is none. */
    static juce::String XbuildInterfaceText (const juce::String& heading, const juce::StringArray& addresses);

    void resized() override;

    juce::ListBox deviceList;

private:
    int getNumRows() override;
    void paintListBoxItem (int row, juce::Graphics& g, int width, int height, bool selected) override;
    void selectedRowsChanged (int lastRowSelected) override;

    juce::Array<XDeviceRow> deviceRows;
    bool refilling = false;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (XNetworkViewDisplay)
};
