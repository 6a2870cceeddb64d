// Copy and paste of the editors: one process-wide buffer of detached copies.

#include "XBaseEditor.h"

#include <base/core/XLogger.h>
#include <gui/modal/XMessageBox.h>
#include <gui/text/XTextTables.h>
#include <gui/twins/XGUISizableComponent.h>
#include <model/component/XSizableComponent.h>
#include <model/connectivity/XConnectivityComponent.h>
#include <model/connectivity/XIO.h>
#include <model/container/XUndoableContainer.h>
#include <model/dsp/XDSPModuleComponent.h>

namespace
{
    // The two gaps are added to the widest or tallest copied object when a column or a row is
    // pasted beside itself; the plain step serves all other arrangements.
    constexpr int xBaseEditorClipboardColumnGap = 70;
    constexpr int xBaseEditorClipboardRowGap = 10;
    constexpr int xBaseEditorClipboardStep = 20;
    constexpr int xBaseEditorClipboardCannotPaste = 159;
    constexpr int xBaseEditorClipboardLinksFailed = 160;

    /** Whether every object shares one coordinate, and the largest extent of
        those that do. "Unset" is its own flag, so objects at 0 count too. */
    struct XBaseEditorClipboardAxis
    {
        bool set = false;
        int reference = 0;
        bool allShare = true;
        int largest = -1;

        void take (int position, int extent)
        {
            // The first call only sets the reference. A later object at another position ends the
            // sharing for good and its extent is not counted: positions 100, 100 and 130 leave
            // reference at 100 and allShare false.
            if (set && reference != position)
            {
                allShare = false;
                return;
            }

            set = true;
            reference = position;
            largest = juce::jmax (largest, extent);
        }
    };

    // Points are matched by index up to the end of the shorter list, so both lists must hold
    // corresponding points in the same order. A point that fails is logged with its index and the
    // remaining ones are still tried.
    bool xBaseEditorClipboardRelink (juce::Array<XIO*>& pasted, juce::Array<XIO*>& copied,
                                     juce::Array<unsigned short>& oldIDs, juce::Array<unsigned short>& newIDs,
                                     int dx, int dy, const char* failure)
    {
        bool ok = true;

        for (int j = 0; j < pasted.size() && j < copied.size(); ++j)
        {
            auto* target = pasted.getUnchecked (j);
            auto* source = copied.getUnchecked (j);

            if (target == nullptr || source == nullptr)
                continue;

            if (! target->XreConnectIOLinksFromPastedObjects (source, oldIDs, newIDs, dx, dy))
            {
                XLogger::Xlog (XLOG_ERROR, failure + juce::String (j));
                ok = false;
            }
        }

        return ok;
    }
}

void XBaseEditor::XcopySelectedDataModelComponents()
{
    // The old copies are deleted before anything new is taken, so a selection without copyable
    // objects leaves the buffer empty and the next paste returns at once.
    C_globalCopyBuffer.clear (true);
    C_nextPasteOffset = 1;

    for (auto* twin : selectedComponents)
    {
        auto* m = twin->xgetSizableModel();

        if (m == nullptr || ! m->XallowCopy())
            continue;

        // The copy is created without an owner, because it belongs to the buffer and not to any
        // container.
        auto* copy = XBaseObject::XcreateObject (m->objectID, nullptr, nullptr);

        if (copy != nullptr)
        {
            m->XobjectClone (copy, true);

            if (auto* container = dynamic_cast<XBaseContainer*> (m))
                if (auto* target = dynamic_cast<XBaseContainer*> (copy))
                    container->XcontainerClone (target);

            // Copied modules carry no third-party control configuration.
            if (auto* module = dynamic_cast<XDSPModuleComponent*> (copy))
                module->thirdPartyList.reset();
        }

        // A null copy is added as well. The paste finds no sizable object in such an entry and
        // then warns that not everything could be pasted.
        C_globalCopyBuffer.add (copy);
    }
}

void XBaseEditor::XpasteSelectedDataModelComponents()
{
    if (C_globalCopyBuffer.isEmpty() || modelContainer == nullptr)
        return;

    xdeSelectAll();
    autoSelect = true;

    auto* undoable = dynamic_cast<XUndoableContainer*> (modelContainer);

    if (undoable != nullptr)
    {
        // The group opens before the container can grow or receive an object. From here on a
        // failing entry must use continue and not return, or groupOpen would stay true after the
        // paste.
        undoable->XpushUndoBufferStart();
        undoable->groupOpen = true;
    }

    // How far this paste goes: a column goes right, a row goes down, anything
    // else diagonally; the k-th paste after a copy goes k steps.
    XBaseEditorClipboardAxis column, row;
    int right = -1, bottom = -1;

    for (auto* entry : C_globalCopyBuffer)
        if (auto* s = dynamic_cast<XSizableComponent*> (entry))
        {
            column.take (s->compX, s->compWidth);
            row.take (s->compY, s->compHeight);
            right = juce::jmax (right, s->compX + s->compWidth);
            bottom = juce::jmax (bottom, s->compY + s->compHeight);
        }

    // Two objects at x 100, 70 and 90 wide, at different heights form a column: the first paste
    // moves them 90 + 70 = 160 to the right, the second 320. A single object shares both axes with
    // itself and so goes diagonally, by 20 and then 40.
    const int n = C_nextPasteOffset;
    int dx = n * xBaseEditorClipboardStep, dy = n * xBaseEditorClipboardStep;

    if (column.allShare && ! row.allShare)
    {
        dx = n * (column.largest + xBaseEditorClipboardColumnGap);
        dy = 0;
    }
    else if (row.allShare && ! column.allShare)
    {
        dx = 0;
        dy = n * (row.largest + xBaseEditorClipboardRowGap);
    }

    // Keep the group inside the container; a resizable one grows for a group
    // larger than itself.
    const int W = modelContainer->containerWidth, H = modelContainer->containerHeight;
    // In a container 1000 wide, a group whose right edge is at 990 moves by 10 instead of 20. With
    // its right edge at 1100 the result is -100, which is raised to 0 below.
    int shiftX = right + dx <= W ? dx : W - right;
    int shiftY = bottom + dy <= H ? dy : H - bottom;
    // W keeps the width from before any growth, so the width is tracked here; otherwise growing
    // the height would set the old width again.
    int grownWidth = W;

    if (shiftX < 0)
    {
        shiftX = 0;

        if (right > W && modelContainer->growToFit)
        {
            modelContainer->XsetContainerSize (right, H);
            grownWidth = right;
        }
    }

    if (shiftY < 0)
    {
        shiftY = 0;

        if (bottom > H && modelContainer->growToFit)
            modelContainer->XsetContainerSize (grownWidth, bottom);
    }

    bool allPasted = true;
    juce::Array<std::pair<XConnectivityComponent*, XConnectivityComponent*>> pairs;
    // The two ID lists run in parallel: the entry at one index of oldIDs became the object at the
    // same index of newIDs.
    juce::Array<unsigned short> oldIDs, newIDs;

    for (auto* entry : C_globalCopyBuffer)
    {
        auto* source = dynamic_cast<XSizableComponent*> (entry);

        if (source == nullptr || source->nonEditable || ! modelContainer->XallowComponentPaste (source->allowedPasteTargets))
        {
            allPasted = false;
            continue;
        }

        // The buffered object serves as a template and stays in the buffer, so that the same copy
        // can be pasted repeatedly.
        auto* made = XBaseObject::XcreateObject (source->objectID, dynamic_cast<XBaseObject*> (modelContainer), nullptr);
        auto* copy = dynamic_cast<XSizableComponent*> (made);

        if (copy == nullptr)
        {
            delete made;
            allPasted = false;
            continue;
        }

        source->XobjectClone (copy, true);

        if (auto* connectivity = dynamic_cast<XConnectivityComponent*> (copy))
            connectivity->XdisconnectComponent();

        if (auto* container = dynamic_cast<XBaseContainer*> (source))
            if (auto* target = dynamic_cast<XBaseContainer*> (copy))
                container->XcontainerClone (target);

        copy->componentID = 0;
        copy->compX += shiftX;
        copy->compY += shiftY;

        // Until the drop succeeds the copy belongs to this method, which deletes it on refusal. An
        // override that returns false must therefore neither keep nor delete it.
        if (! XdropOrPasteComponentToContainer (copy))
        {
            delete copy;
            allPasted = false;
            continue;
        }

        auto* sourcePoints = dynamic_cast<XConnectivityComponent*> (source);
        auto* copyPoints = dynamic_cast<XConnectivityComponent*> (copy);

        if (sourcePoints != nullptr && copyPoints != nullptr)
        {
            pairs.add ({ sourcePoints, copyPoints });
            oldIDs.add ((unsigned short) source->componentID);
            newIDs.add ((unsigned short) copy->componentID);
        }
    }

    bool linksRebuilt = true;

    // Links are rebuilt in a second pass because a wire may lead to an object pasted later, and
    // the ID lists are complete only now.
    for (auto& pair : pairs)
    {
        // The call stands left of && so that it runs even after an earlier failure; the other way
        // round, one failed point list would leave the following ones unconnected.
        linksRebuilt = xBaseEditorClipboardRelink (pair.second->outputPoints, pair.first->outputPoints, oldIDs, newIDs, shiftX, shiftY,
                                                   "XConnectivityComponent::XreConnectComponentLinksFromPastedObjects: Error conencting Output Point index:")
                       && linksRebuilt;
        linksRebuilt = xBaseEditorClipboardRelink (pair.second->inputPoints, pair.first->inputPoints, oldIDs, newIDs, shiftX, shiftY,
                                                   "XConnectivityComponent::XreConnectComponentLinksFromPastedObjects: Error conencting Input Point index:")
                       && linksRebuilt;
    }

    ++C_nextPasteOffset;
    modelContainer->XreArrangeChildDisplayOrder();
    modelContainer->highestDisplayOrder = modelContainer->children.size() - 1;

    if (! allPasted)
        XMessageBox::XshowWarningMessage (XTextTables::XlookupMessage (xBaseEditorClipboardCannotPaste));
    else if (! linksRebuilt)
        XMessageBox::XshowWarningMessage (XTextTables::XlookupMessage (xBaseEditorClipboardLinksFailed));

    if (undoable != nullptr)
        undoable->groupOpen = false;

    autoSelect = false;
    xupdatePropertyEditor (editing);
}
