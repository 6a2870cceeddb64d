/*
 * Compiles a project's control logic into a list of blocks sorted by sequence number, then runs it
 * pass by pass over one shared value table with a set flag and a changed flag per buffer.
 * XcompileAndInitialise has to succeed first, as it builds the tables and the block list that the
 * rest works on. Values written between passes raise flags that the next pass hands to the blocks,
 * and the texts the blocks produce come back as reports. Wake-ups only touch an atomic counter,
 * which XrunUntilQuiet reads to decide whether another pass is due.
 */
#include "XLogicRunner.h"

#include <model/container/XControlSchematicContainer.h>
#include <model/container/XProjectContainer.h>
#include <model/logic/XCTLFeedbackModuleComponent.h>

#include <algorithm>

XLogicRunner::XLogicRunner (XProjectContainer& p)
    : project (p)
{
    XCTLClock::XsetClock (&clock);
}

XLogicRunner::~XLogicRunner()
{
    // The blocks are cleaned up while the clock is still installed; it is then uninstalled, so no
    // pointer to this object's clock member stays behind.
    xcleanup();
    XCTLClock::XsetClock (nullptr);
}

void XLogicRunner::xcleanup()
{
    for (auto* block : blocks)
    {
        block->XcleanupProcessControl();
        block->XremoveWakeUpListener (this);
    }

    blocks.clear();
    initialised = false;
}

//==============================================================================
bool XLogicRunner::XcompileAndInitialise()
{
    // The old blocks are released before the compile runs. If it fails, the list stays empty and
    // initialised stays false, so XrunPass returns no reports.
    xcleanup();

    if (! project.XcompileControlLogic (message, status))
        return false;

    auto* schematic = project.controlSchematic.get();

    for (auto* child : schematic->children)
        if (auto* block = dynamic_cast<XCTLCompilableComponent*> (child))
            blocks.add (block);

    // Blocks with equal sequence numbers keep their order among the schematic's children.
    std::stable_sort (blocks.begin(), blocks.end(), [] (auto* a, auto* b)
                      { return a->XgetSequenceNumber() < b->XgetSequenceNumber(); });

    // Buffers 0 and 1 exist even when nothing is wired.
    const size_t size = (size_t) juce::jmax (1, schematic->maxIOBuffer) + 1;
    // A largest id of 7 gives 8 entries, ids 0 to 7; a largest id of 0 still gives 2.
    values.assign (size, juce::var());
    valuePointers.resize (size);

    // The pointers go straight into values, so that vector must not be resized without rebuilding
    // them.
    for (size_t i = 0; i < size; ++i)
        valuePointers[i] = &values[i];

    setFlags.assign (size, 0);
    changedFlags.assign (size, 0);

    for (auto* block : blocks)
    {
        block->XaddWakeUpListener (this);
        block->XinitializeProcessControl();
    }

    initialised = true;
    return true;
}

std::vector<XLogicRunner::Report> XLogicRunner::XrunPass()
{
    std::vector<Report> reports;

    if (! initialised)
        return reports;

    // Reset before any block runs, so a wake-up that arrives during the pass stays counted and
    // makes XrunUntilQuiet go round again.
    pendingWakeUps.store (0);
    juce::Array<juce::String*> targets;
    juce::StringArray texts;
    juce::Array<XCTLFeedbackModuleComponent*> feedback;

    for (auto* block : blocks)
        if (auto* f = dynamic_cast<XCTLFeedbackModuleComponent*> (block))
            feedback.add (f);

    auto* table = valuePointers.data();

    for (auto* f : feedback)
        f->XprocessControlModule (table, setFlags.data(), changedFlags.data(), 0, targets, texts);

    // Each block is asked just before its turn, so it sees changed flags raised earlier in this
    // same pass by feedback blocks or blocks ahead of it.
    for (auto* block : blocks)
        if (dynamic_cast<XCTLFeedbackModuleComponent*> (block) == nullptr && block->XneedToProcessModule (changedFlags.data()))
            block->XprocessControlModule (table, setFlags.data(), changedFlags.data(), 0, targets, texts);

    for (auto* f : feedback)
        f->XpostProcessControlModule (table, setFlags.data(), changedFlags.data(), 0, targets, texts);

    std::fill (changedFlags.begin(), changedFlags.end(), (juce::uint8) 0);

    // Targets and texts are parallel lists: entry i of one belongs to entry i of the other.
    for (int i = 0; i < targets.size(); ++i)
        reports.emplace_back (*targets.getUnchecked (i), texts[i]);

    return reports;
}

std::vector<XLogicRunner::Report> XLogicRunner::XrunUntilQuiet (int maxPasses, int* passesRun)
{
    std::vector<Report> all;
    int passes = 0;

    while (passes < maxPasses)
    {
        auto reports = XrunPass();
        ++passes;
        all.insert (all.end(), reports.begin(), reports.end());

        const bool asked = std::any_of (blocks.begin(), blocks.end(), [] (auto* b) { return b->XisProcessingNeeded(); });

        if (pendingWakeUps.load() == 0 && ! asked)
            break;
    }

    if (passesRun != nullptr)
        *passesRun = passes;

    return all;
}

bool XLogicRunner::XwriteParameter (const juce::String& target, const juce::String& text)
{
    static const juce::String prefix ("/CTL/");

    if (! target.startsWith (prefix))
        return false;

    juce::StringArray parts;
    parts.addTokens (target.substring (prefix.length()), "/", {});

    if (parts.size() != 6)
        return false;

    // The code in parts[0] is free text, while the other five must be plain digits. The limits
    // match the 16-bit and 8-bit casts below: a channel of 300 is refused.
    for (int i = 1; i < 6; ++i)
        if (parts[i].isEmpty() || ! parts[i].containsOnly ("0123456789") || parts[i].getIntValue() > (i == 1 ? 65535 : 255))
            return false;

    const auto component = (juce::uint16) parts[1].getIntValue();

    for (auto* block : blocks)
        if (block->componentID == component && block->XgetModuleDefinitionName() == parts[0])
        {
            block->XupdateModuleParamFromNetwork ((juce::uint8) parts[3].getIntValue(), (juce::uint8) parts[4].getIntValue(),
                                                  (juce::uint8) parts[5].getIntValue(), text);
            return true;
        }

    return false;
}

//==============================================================================
void XLogicRunner::XwriteBuffer (int buffer, const juce::var& value)
{
    jassert (buffer >= 0 && (size_t) buffer < values.size());
    values[(size_t) buffer] = value;
    setFlags[(size_t) buffer] = changedFlags[(size_t) buffer] = 1;
}

const juce::var& XLogicRunner::XgetBuffer (int buffer) const
{
    // An id outside the table throws std::out_of_range, as does any id before the first successful
    // compile.
    return values.at ((size_t) buffer);
}

bool XLogicRunner::XisBufferSet (int buffer) const
{
    return setFlags.at ((size_t) buffer) != 0;
}

void XLogicRunner::XlogicWakeUpHandler()
{
    // Transport thread: only record; the next pass answers it.
    pendingWakeUps.fetch_add (1);
}
