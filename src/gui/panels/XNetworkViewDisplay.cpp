#include "XNetworkViewDisplay.h"

XNetworkViewDisplay::XNetworkViewDisplay()
{
    deviceList.setModel (this);
    deviceList.setMultipleSelectionEnabled (true);
    deviceList.setClickingTogglesRowSelection (true);
    deviceList.setRowHeight (24);
    addAndMakeVisible (deviceList);
}

XNetworkViewDisplay::~XNetworkViewDisplay()
{
    deviceList.setModel (nullptr);
}

juce::String XNetworkViewDisplay::XbuildInterfaceText (const juce::String& heading, const juce::StringArray& addresses)
{
    auto text = heading;

    if (addresses.isEmpty())
        return text + "No interface detected.";

    for (auto& address : addresses)
        text << "  [" << address << "]";

    return text;
}

juce::String XNetworkViewDisplay::XbuildRowText (const XDeviceRow& row)
{
    return (row.name.isNotEmpty() ? row.name : juce::String ("(unnamed)")) + "    " + row.model + "    " + row.ip + "    "
         + (row.online ? "online" : "offline");
}

void XNetworkViewDisplay::XsetDeviceRows (const juce::Array<XDeviceRow>& rows)
{
    if (rows == deviceRows)
        return;

    const auto selected = XgetSelectedDeviceIds();
    deviceRows = rows;

    // Refilling keeps the user's choice; only a real change of it is told.
    refilling = true;
    deviceList.updateContent();
    XselectDevices (selected);
    refilling = false;
    deviceList.repaint();

    if (XgetSelectedDeviceIds() != selected && onSelectionChanged)
        onSelectionChanged();
}

juce::Array<long long> XNetworkViewDisplay::XgetSelectedDeviceIds() const
{
    juce::Array<long long> ids;

    for (int i = 0; i < deviceRows.size(); ++i)
        if (deviceList.isRowSelected (i))
            ids.add ((long long) deviceRows.getReference (i).id);

    return ids;
}

void XNetworkViewDisplay::XselectDevices (const juce::Array<long long>& ids)
{
    juce::SparseSet<int> rows;

    for (int i = 0; i < deviceRows.size(); ++i)
        if (ids.contains ((long long) deviceRows.getReference (i).id))
            rows.addRange ({ i, i + 1 });

    deviceList.setSelectedRows (rows, juce::sendNotification);
}

int XNetworkViewDisplay::getNumRows()
{
    return deviceRows.size();
}

void XNetworkViewDisplay::paintListBoxItem (int row, juce::Graphics& g, int width, int height, bool selected)
{
    if (! juce::isPositiveAndBelow (row, deviceRows.size()))
        return;

    const auto& device = deviceRows.getReference (row);
    g.fillAll (selected ? juce::Colour (0xffcfe3ff) : (row % 2 == 0 ? juce::Colours::white : juce::Colour (0xfff4f4f4)));
    g.setColour (device.online ? juce::Colour (0xff2e9e44) : juce::Colours::grey);
    g.fillEllipse (6.0f, (float) height * 0.5f - 5.0f, 10.0f, 10.0f);
    g.setColour (device.online ? juce::Colours::black : juce::Colours::grey);
    g.setFont ((float) height * 0.6f);
    g.drawText (XbuildRowText (device), 24, 0, width - 28, height, juce::Justification::centredLeft, true);
}

void XNetworkViewDisplay::selectedRowsChanged (int)
{
    if (! refilling && onSelectionChanged)
        onSelectionChanged();
}

void XNetworkViewDisplay::resized()
{
    interfaceLabel.setBounds (10, 5, juce::jmax (0, getWidth() - 20), 24);
    deviceList.setBounds (10, 34, juce::jmax (0, getWidth() - 20), juce::jmax (0, getHeight() - 40));
}
