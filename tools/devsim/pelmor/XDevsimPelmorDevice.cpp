/*
 * Plays one device of the Pelmor protocol without touching a socket: request frames come in as
 * bytes, and the answers go back as bytes for the caller to send. Requests are parsed into
 * segments of a target path and its data, then act on stored settings, images and files. Running a
 * netlist image fills the current values, which preset recalls and Sets then change; changes to
 * subscribed parameters gather in two lists, one for recalls and one for Sets. The knobs make the
 * device misbehave on request. No lock is taken here, so calls on one device must not overlap.
 */
#include "XDevsimPelmorDevice.h"

#include "../XDevsimModels.h"
#include "../XDevsimText.h"

#include <network/pelmor/XPelmorMessage.h>

#include <juce_cryptography/juce_cryptography.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <memory>

namespace
{
    using DevsimPelmorDeviceBytes = std::vector<std::uint8_t>;
    // answerDatagram takes this destination as meant for any device, except for Reset and Ethernet
    // settings, which need the device's own MAC.
    const char* const broadcastMac = "00-00-00-00-00-00";
    const char* const firmwareRun = "/Dev/FirmwareRun";
    const char* const presetInfo = "/Dev/PresetInfo";
    const char* const presetDelete = "/Dev/PresetDelete";
    const char* const currentPresetPath = "/Dev/CurrentPreset";
    const char* const namePath = "/Dev/Name";
    const std::string presetPrefix ("/Dev/Preset/");
    const std::string ampPrefix ("/CPU/TARPA-AMP/");
    const std::string ampStartTest = ampPrefix + "StartTest";
    // A preset image begins with these 80 bytes: its length in bytes 2 to 5, highest first, its
    // name in 32 bytes from 7 and its hash in 32 bytes from 39. The parameter text follows
    // directly after.
    constexpr std::size_t devsimPelmorPresetHeader = 80;

    /** Lower-case MD5 text, as the devices report file hashes. */
    std::string devsimPelmorDeviceMD5 (const DevsimPelmorDeviceBytes& bytes)
    {
        // An empty vector may give a null data pointer, so the hash of zero bytes is taken from
        // this byte's address instead.
        static const char nothing = 0;
        const juce::MD5 md5 (bytes.empty() ? (const void*) &nothing : (const void*) bytes.data(), bytes.size());
        return md5.toHexString().toStdString();
    }

    // Reads a text field of fixed width. It ends at the width, at the end of the bytes, or at the
    // first 0 or 0xFF, whichever comes first, so an offset past the end gives an empty text.
    std::string devsimPelmorDeviceField (const DevsimPelmorDeviceBytes& bytes, std::size_t offset, std::size_t size)
    {
        std::string text;

        for (std::size_t i = offset; i < offset + size && i < bytes.size() && bytes[i] != 0 && bytes[i] != 0xFF; ++i)
            text += (char) bytes[i];

        return text;
    }

    // A request has to be parsed by the message class of its command's kind, which the protocol
    // table gives. A kind other than string or binary is taken as numeric.
    std::unique_ptr<XPelmorMessage> messageFor (KavrelPelmorCommandID command)
    {
        switch (XPelmorMessage::C_protocolCommandMsgType[command])
        {
            case PELMOR_KIND_STRING:  return std::make_unique<XPelmorStringMessage>();
            case PELMOR_KIND_BINARY:  return std::make_unique<XPelmorBinaryMessage>();
            case PELMOR_KIND_NUMERIC:
            default:                  return std::make_unique<XPelmorNumericMessage>();
        }
    }

    /** A frame being built: the command and its segments. */
    class XFrame
    {
    public:
        XFrame (KavrelPelmorCommandID command, KavrelPelmorMessageKind kind) : word (command)
        {
            if (kind == PELMOR_KIND_STRING)       message = std::make_unique<XPelmorStringMessage>();
            else if (kind == PELMOR_KIND_BINARY)  message = std::make_unique<XPelmorBinaryMessage>();
            else                                  message = std::make_unique<XPelmorNumericMessage>();

            message->XinitializeMessage (command);
        }

        // Returns the frame itself, so that a whole answer can be written as one chain ending in
        // bytes(). Segments go out in the order they are added.
        XFrame& add (const std::string& target, const std::uint8_t* data, std::size_t size)
        {
            message->XaddSegment (word, reinterpret_cast<const unsigned char*> (target.data()), (juce::uint32) target.size(),
                                  data, (juce::uint32) size);
            return *this;
        }

        XFrame& add (const std::string& target, const std::string& value)
        {
            return add (target, reinterpret_cast<const std::uint8_t*> (value.data()), value.size());
        }

        // The result is a copy, because the message that owns the buffer ends with the frame,
        // which is often a temporary of the same expression.
        DevsimPelmorDeviceBytes bytes() const
        {
            return DevsimPelmorDeviceBytes (message->XgetMessageBuffer(), message->XgetMessageBuffer() + message->XgetMessageLength());
        }

    private:
        // Kept because XaddSegment takes the command again with each segment.
        KavrelPelmorCommandID word;
        std::unique_ptr<XPelmorMessage> message;
    };

    struct XSegment
    {
        std::string target;
        DevsimPelmorDeviceBytes data;
    };

    // Both callers have interpreted the frame's buffer before this runs. Target and data are
    // copied, so the result does not depend on the message any longer, and a segment with null
    // data gets an empty vector.
    std::vector<XSegment> segmentsOf (XPelmorMessage& message)
    {
        std::vector<XSegment> result;
        const unsigned char* target = nullptr;
        const unsigned char* data = nullptr;
        juce::uint32 targetLength = 0, dataLength = 0;

        while (message.XinterpretNextSegment (target, targetLength, data, dataLength))
            result.push_back ({ std::string (reinterpret_cast<const char*> (target), targetLength),
                                data != nullptr ? DevsimPelmorDeviceBytes (data, data + dataLength) : DevsimPelmorDeviceBytes() });

        return result;
    }

    // The text ends at the first zero byte; data without one is taken whole.
    std::string devsimPelmorDeviceText (const DevsimPelmorDeviceBytes& data)
    {
        auto end = std::find (data.begin(), data.end(), (std::uint8_t) 0);
        return std::string (data.begin(), end);
    }

    const std::string devsimPelmorDeviceClockPath ("/Sys/Clock");
    const std::string devsimPelmorDeviceNetworkConfigPath ("/Sys/NetworkConfig");

    /** The computer's local time moved by offset seconds, as the device's
        clock reads it ("%Y-%m-%d %H:%M:%S"). */
    std::string devsimPelmorDeviceClockText (long long offsetSeconds)
    {
        // juce::Time counts months from 0, hence the + 1 here and the - 1 when a clock text is
        // read back.
        const auto t = juce::Time::getCurrentTime() + juce::RelativeTime::seconds ((double) offsetSeconds);
        char text[32];
        std::snprintf (text, sizeof (text), "%04d-%02d-%02d %02d:%02d:%02d", t.getYear(), t.getMonth() + 1, t.getDayOfMonth(),
                       t.getHours(), t.getMinutes(), t.getSeconds());
        return text;
    }

    /** How far a clock text set on the device lies from the computer's local
        time, in whole seconds; 0 for a text that is no such time. */
    long long devsimPelmorDeviceClockOffset (const std::string& text)
    {
        int year = 0, month = 0, day = 0, hours = 0, minutes = 0, seconds = 0;

        // All six numbers must be there and the month in range before a time is built from them.
        // Otherwise the offset is 0 and the clock shows the computer's time.
        if (std::sscanf (text.c_str(), "%d-%d-%d %d:%d:%d", &year, &month, &day, &hours, &minutes, &seconds) != 6
             || month < 1 || month > 12)
            return 0;

        const juce::Time set (year, month - 1, day, hours, minutes, seconds, 0, true);
        // Whole seconds, with the fraction dropped: a clock set 5.5 seconds ahead gives 5, one set
        // 5.5 seconds behind gives -5.
        return (set.toMilliseconds() - juce::Time::getCurrentTime().toMilliseconds()) / 1000;
    }

    /** What the device reports at path in its device information: the value
        set for it (setvalue), else fallback. */
    std::string devsimPelmorDeviceInfoValue (const std::map<std::string, std::string>& values, const std::string& path,
                                             const std::string& fallback)
    {
        auto found = values.find (path);
        return found != values.end() ? found->second : fallback;
    }

    std::string dotted (std::uint32_t address)
    {
        char buffer[16];
        std::snprintf (buffer, sizeof (buffer), "%u.%u.%u.%u", (address >> 24) & 255, (address >> 16) & 255,
                       (address >> 8) & 255, address & 255);
        return buffer;
    }

    // The codes used below are 1 for a frame that cannot be parsed, 2 for a command without a
    // case, 4 for an image that is not held, 5 for a refused file chunk, 6 for information on a
    // file that is not held, and 10 for busy. A knob can choose another code.
    DevsimPelmorDeviceBytes error (int code)
    {
        return XFrame (PELMOR_COMMAND_ERROR, PELMOR_KIND_NUMERIC).add ("/Int/Error", std::to_string (code)).bytes();
    }

    DevsimPelmorDeviceBytes ok (KavrelPelmorMessageKind kind)  { return XFrame (PELMOR_COMMAND_OK, kind).bytes(); }

    /** The range suffix of a file target: path, start, end and total. */
    /** The storage a simulated processor offers one uploaded file. */
    constexpr unsigned int devsimPelmorLargestFile = 256u * 1024u * 1024u;

    // Splits a file target at its bracket: the path is what comes before, the three numbers are
    // the range. The callers take end - start as the byte count, so end is one past the last byte:
    // 0 to 1024 means 1024 bytes. On false the output arguments are left as they were.
    bool fileRange (const std::string& target, std::string& path, unsigned int& start, unsigned int& end, unsigned int& total)
    {
        juce::uint32 bracket = 0;
        juce::Array<unsigned int> range;

        if (! XPelmorMessage::XinterpretFileTargetInfo (reinterpret_cast<const unsigned char*> (target.data()),
                                                        (juce::uint32) target.size(), bracket, range))
            return false;

        path = target.substr (0, bracket);
        start = range[0];
        end = range[1];
        total = range[2];
        return true;
    }
}

//==============================================================================
XDevsimPelmorDevice::XDevsimPelmorDevice (int deviceIndex, std::uint32_t deviceAddress)
    : index (deviceIndex), address (deviceAddress)
{
    XPelmorMessage::XbuildProtocolTables();
    // 0x02 marks a locally administered address. The index fills the last two bytes, so device 258
    // ends in 01-02 and indexes up to 65535 give different addresses.
    const std::uint8_t bytes[6] = { 0x02, 0x4B, 0x56, 0x00, (std::uint8_t) (index >> 8), (std::uint8_t) index };
    useMac (bytes);

    name = "Simulated " + std::to_string (index);
    takeModel (defaultModel());
    xkeepIdentity();
}

// The device information reads both entries straight from values, so reset has to call this again
// after clearing them. Being ordinary values, they can be changed by a Set, and they outlast a
// change of model, which removes card entries only.
void XDevsimPelmorDevice::xkeepIdentity()
{
    // The unit's own boards: kept as values, so the device information, a
    // Get and a Set all see the one serial number and main-board version.
    values.emplace ("/Dev/SerialNumber", "SN" + std::to_string (100000 + index));
    values.emplace ("/Dev/MainBoardVersion", "2.3");
}

std::string XDevsimPelmorDevice::defaultModel()
{
    const auto* standard = XDevsimModels::defaultOf ("pelmor");
    return standard != nullptr ? standard->model : std::string ("PELMOR_BRASK");
}

// The compared prefix "/Dev/CardID/" is 12 characters long. Erasing gives the next iterator, so
// the loop advances by itself only past entries it keeps.
void XDevsimPelmorDevice::takeModel (const std::string& modelName)
{
    // The new unit's frame holds its own cards.
    for (auto it = values.begin(); it != values.end();)
        it = it->first.compare (0, 12, "/Dev/CardID/") == 0 ? values.erase (it) : std::next (it);

    // The row may be a default one. An alias is replaced by the model name of its row, while any
    // other name is kept as given, even when the firmware and cards come from the default row.
    // Without a row there is no version and no card.
    const auto* row = XDevsimModels::modelOrDefault (modelFamily, modelName);
    model = row != nullptr && row->alias == modelName ? row->model : modelName;
    version = row != nullptr ? row->firmware : std::string();
    danteCard = row != nullptr ? row->danteCard : 0;
    slotCards = row != nullptr ? row->slotCards : std::vector<int>();
}

// Slot 0 is the Dante card, and numbered slots count from 1, so slot 3 reads slotCards[2]. A card
// set through values goes before the model's own, and a slot beyond the model's gives 0.
int XDevsimPelmorDevice::cardIn (int slot) const
{
    const auto found = values.find (slot == 0 ? std::string ("/Dev/CardID/Dante") : "/Dev/CardID/" + std::to_string (slot));

    if (found != values.end())
        return std::atoi (found->second.c_str());

    if (slot == 0)
        return danteCard;

    return slot <= (int) slotCards.size() ? slotCards[(size_t) slot - 1] : 0;
}

// The highest slot with a card set decides. For a model with 2 slots and a card set in slot 5 the
// count is 5, and cardIn gives 0 for slots 3 and 4. Slots above 24 are not looked at.
int XDevsimPelmorDevice::slotCount() const
{
    int count = (int) slotCards.size();

    // A card set in a slot beyond the model's shows the slot as well.
    for (int slot = count + 1; slot <= 24; ++slot)
        if (values.count ("/Dev/CardID/" + std::to_string (slot)) != 0)
            count = slot;

    return count;
}

//==============================================================================
std::vector<std::pair<std::string, std::string>> XDevsimPelmorDevice::pairsOf (const std::uint8_t* text, std::size_t size)
{
    // Reads text of the form "/A:1;/B:2\r" into the pairs (/A, 1) and (/B, 2), keeping their
    // order. Reading stops at a carriage return, at the end of the bytes, or where no '/' or no
    // colon is found; the pairs read up to there are still returned.
    std::vector<std::pair<std::string, std::string>> pairs;
    std::size_t at = 0;

    while (at < size && text[at] == '/')
    {
        const auto* colon = static_cast<const std::uint8_t*> (std::memchr (text + at, ':', size - at));

        if (colon == nullptr)
            break;

        std::string target (text + at, colon);
        // Values under these two prefixes are texts ended by a zero byte, so they may contain ';'
        // or a carriage return. Other values end at the first of those characters.
        const bool textValue = target.compare (0, 4, "/CTL") == 0 || target.compare (0, 4, "/D_B") == 0;
        std::size_t end = (std::size_t) (colon - text) + 1, valueStart = end;

        if (textValue)
        {
            while (end < size && text[end] != 0)
                ++end;
        }
        else
        {
            while (end < size && text[end] != ';' && text[end] != '\r')
                ++end;
        }

        // The pair is taken before the zero byte is stepped over, so that byte is no part of the
        // stored value; currentValueText adds it again when it writes the text.
        pairs.emplace_back (std::move (target), std::string (text + valueStart, text + end));

        // A text value's zero byte comes before its separator.
        if (textValue && end < size)
            ++end;

        if (end >= size || text[end] == '\r')
            break;

        at = end + 1;
    }

    return pairs;
}

// Changes a value in its place, so the order of the netlist's parameters stays as it was read. A
// target that the running netlist does not have is not added and gives false.
bool XDevsimPelmorDevice::setCurrentValue (const std::string& target, const std::string& value)
{
    const auto found = currentIndex.find (target);

    if (found == currentIndex.end())
        return false;

    currentValues[found->second].second = value;
    return true;
}

std::string XDevsimPelmorDevice::runningValue (std::size_t index) const
{
    // A text value of the netlist keeps its zero byte; a read gives the text.
    const auto& value = currentValues[index].second;
    return value.substr (0, value.find ('\0'));
}

std::vector<std::uint8_t> XDevsimPelmorDevice::currentValueText() const
{
    std::vector<std::uint8_t> text;

    for (auto& [target, value] : currentValues)
    {
        // Each pair is written with a closing carriage return, which turns into ';' once another
        // pair follows. The result has the form pairsOf reads, such as "/A:1;/B:2\r".
        if (! text.empty())
            text.back() = ';';

        text.insert (text.end(), target.begin(), target.end());
        text.push_back (':');
        text.insert (text.end(), value.begin(), value.end());

        if (target.compare (0, 4, "/CTL") == 0 || target.compare (0, 4, "/D_B") == 0)
            text.push_back (0);

        text.push_back ('\r');
    }

    // A device running no netlist holds no pairs: its text is the lone CR.
    if (text.empty())
        text.push_back ('\r');

    return text;
}

void XDevsimPelmorDevice::xrunNetlist()
{
    // Cleared before the image is looked up, so a run without a usable netlist leaves the device
    // with no parameters and no running preset.
    currentValues.clear();
    currentIndex.clear();
    runningPreset = C_noPreset;
    const auto found = images.find ("/Dev/Netlist");

    if (found != images.end())
    {
        // The parameter section follows one or two 8192-byte cores and 0x6000
        // bytes of sections; the image ends with the section's CR.
        const auto& netlist = found->second;

        for (std::size_t cores = 1; cores <= 2; ++cores)
        {
            // One core puts the start at 8192 + 24576 = 32768, two at 40960. The first start that
            // holds a '/' in an image ending in a carriage return is taken.
            const auto start = cores * 8192 + 0x6000;

            if (netlist.size() > start && netlist[start] == '/' && netlist.back() == '\r')
            {
                currentValues = pairsOf (netlist.data() + start, netlist.size() - start);
                break;
            }
        }
    }

    // Built once the pairs stand, since it holds positions in currentValues, and before the
    // power-on preset, whose recall finds its parameters through it. Of a target listed twice, the
    // later position counts.
    for (std::size_t i = 0; i < currentValues.size(); ++i)
        currentIndex[currentValues[i].first] = i;

    // Power-on preset 1000 is none: the device keeps the netlist's defaults.
    const auto powerOn = values.find ("/Dev/PowerOnPreset");

    // The value "1000" lies outside the 0 to 199 that xrecallPreset takes, so nothing is recalled.
    // "0" recalls the preset stored as /Dev/Preset/1.
    if (powerOn != values.end())
        xrecallPreset (std::atoi (powerOn->second.c_str()));

    // A netlist started anew is no change of the values it ran before.
    unreported.clear();
}

void XDevsimPelmorDevice::xtakeRunningValue (const std::string& target, const std::string& value,
                                              std::vector<std::pair<std::string, std::string>>& news)
{
    // Targets outside the running netlist are ignored here; a Set has already kept them in values.
    // The caller chooses the list for the news: unreported for a recall, setByClient for a Set.
    const auto running = currentIndex.find (target);

    if (running == currentIndex.end())
        return;

    // Both states are read through runningValue, so the comparison is between the texts a client
    // would read. The old one has to be copied before the value is overwritten.
    const auto before = runningValue (running->second);
    setCurrentValue (target, value);
    const auto after = runningValue (running->second);

    if (after != before && std::find (subscriptions.begin(), subscriptions.end(), target) != subscriptions.end())
        news.emplace_back (target, after);
}

bool XDevsimPelmorDevice::xrecallPreset (int slot)
{
    // Slots count from 0 but image names from 1, so slot 4 is /Dev/Preset/5. A slot out of range,
    // a preset not held or an image shorter than its header gives false and leaves the running
    // preset as it is.
    const auto found = images.find (presetPrefix + std::to_string (slot + 1));

    if (slot < 0 || slot >= 200 || found == images.end() || found->second.size() < devsimPelmorPresetHeader)
        return false;

    const auto& preset = found->second;
    std::uint32_t length = 0;

    // Bytes 2 to 5, highest first: 00 00 01 2C gives 300.
    for (int i = 0; i < 4; ++i)
        length = (length << 8) | preset[(size_t) (2 + i)];

    // The length in the header may claim more than was uploaded. With 300 claimed in an image of
    // 280 bytes, 200 are read.
    length = (std::uint32_t) std::min<std::size_t> (length, preset.size() - devsimPelmorPresetHeader);

    // The device tells its subscribers what the recall changed, as it tells
    // any change it makes itself; a value the preset leaves as it was is not news.
    for (auto& [target, value] : pairsOf (preset.data() + devsimPelmorPresetHeader, length))
        xtakeRunningValue (target, value, unreported);

    // Set even when the preset changed no value, so a read of the current preset still names the
    // one recalled last.
    runningPreset = slot;
    return true;
}

std::string XDevsimPelmorDevice::reportedName() const
{
    return devsimPelmorDeviceInfoValue (values, namePath, name);
}

// deviceID is the same MAC as a number, first byte highest: 02-4B-56-00-00-01 gives
// 0x024B56000001. Change the MAC through this method, or the two no longer agree.
void XDevsimPelmorDevice::useMac (const std::uint8_t bytes[6])
{
    std::memcpy (mac, bytes, 6);
    deviceID = 0;

    for (auto b : mac)
        deviceID = (deviceID << 8) | b;
}

std::string XDevsimPelmorDevice::macText() const
{
    char buffer[18];
    std::snprintf (buffer, sizeof (buffer), "%02X-%02X-%02X-%02X-%02X-%02X", mac[0], mac[1], mac[2], mac[3], mac[4], mac[5]);
    return buffer;
}

std::string XDevsimPelmorDevice::ipText() const  { return dotted (address); }

std::string XDevsimPelmorDevice::gatewayText() const
{
    return dotted (networkConfigured ? network.gateway : ((address & 0xFFFFFF00u) | 1u));
}

std::string XDevsimPelmorDevice::subnetText() const
{
    return networkConfigured ? dotted (network.subnet) : std::string ("255.255.255.0");
}

std::string XDevsimPelmorDevice::dhcpText() const
{
    return networkConfigured && network.dhcp ? "1" : "0";
}

// Brings back the state before any client or control command, while address, MAC and model stay.
// Card values go with the other values, so the slots show the model's own cards again.
void XDevsimPelmorDevice::reset()
{
    absentUntil = {};
    currentValues.clear();
    currentIndex.clear();
    knobs = {};
    heartBeatMode = XDevsimHeartBeat::normal;
    controlPort = 19150;
    status = 0;
    values.clear();
    images.clear();
    files.clear();
    presetDirectory.clear();
    requestCounts.clear();
    lastRequests.clear();
    requestTargets.clear();
    requestLog.clear();
    subscriptions.clear();
    unreported.clear();
    setByClient.clear();
    runningPreset = C_noPreset;
    lastSubscribeSegments = 0;
    udpTestAnswers = 0;
    ampDetectionReads = 0;
    fileChunksSeen = 0;
    networkConfigured = false;
    network = {};
    moveRequested = false;
    // Has to follow the clearing of values, which also removed the serial number and board
    // version.
    xkeepIdentity();
}

//==============================================================================
bool XDevsimPelmorDevice::absent() const
{
    // The steady clock keeps an absence at its length when the computer's time is changed.
    return std::chrono::steady_clock::now() < absentUntil;
}

DevsimPelmorDeviceBytes XDevsimPelmorDevice::heartBeat() const
{
    // An empty result means that no heartbeat is to be sent. Apart from off, a special mode
    // changes one segment of the frame and leaves the rest correct.
    if (heartBeatMode == XDevsimHeartBeat::off || absent())
        return {};

    XFrame frame (PELMOR_COMMAND_HEART_BEAT, PELMOR_KIND_STRING);
    frame.add ("/Int/SrcMac", macText());
    frame.add ("/Int/DestMac", heartBeatMode == XDevsimHeartBeat::otherDestination ? "02-11-22-33-44-55" : broadcastMac);
    frame.add ("/Sys/Status", std::to_string (status));

    if (heartBeatMode != XDevsimHeartBeat::withoutControlPort)
        frame.add ("/Sys/CtrlPort", std::to_string (controlPort));

    frame.add ("/Sys/Ip", heartBeatMode == XDevsimHeartBeat::otherAddress ? dotted (address + 1000) : ipText());
    frame.add ("/Sys/Gateway", gatewayText());
    frame.add ("/Sys/Subnet", subnetText());
    frame.add ("/Sys/Dhcp", dhcpText());
    frame.add ("/Dev/Model", model);
    return frame.bytes();
}

DevsimPelmorDeviceBytes XDevsimPelmorDevice::updateFrame (const std::vector<std::pair<std::string, std::string>>& pairs)
{
    XFrame frame (PELMOR_COMMAND_UPDATE, PELMOR_KIND_NUMERIC);

    for (auto& [path, value] : pairs)
        frame.add (path, value);

    return frame.bytes();
}

// The other side's answer comes back as a datagram with /Int/UdpTestResp, which answerDatagram
// counts in udpTestAnswers.
DevsimPelmorDeviceBytes XDevsimPelmorDevice::udpTestRequest (const std::string& destinationMac) const
{
    return XFrame (PELMOR_COMMAND_RUN, PELMOR_KIND_STRING)
        .add ("/Int/SrcMac", macText()).add ("/Int/DestMac", destinationMac).add ("/Int/UdpTest", "1").bytes();
}

DevsimPelmorDeviceBytes XDevsimPelmorDevice::answerDatagram (const std::uint8_t* frame, std::size_t length)
{
    if (absent())
        return {};

    const auto command = XPelmorMessage::XobtainValidateCommandID (frame, (juce::uint32) length);

    // Other commands, and frames without a valid command, get no answer at all on UDP, not even an
    // error frame.
    if (command != PELMOR_COMMAND_RUN && command != PELMOR_COMMAND_RESET && command != PELMOR_COMMAND_SET_ETHERNET)
        return {};

    XPelmorStringMessage message;

    if (! message.XinterpretMessageBuffer (frame, (juce::uint32) length))
        return {};

    std::string source, destination;
    bool test = false, testAnswer = false;
    std::map<std::string, std::string> settings;

    for (auto& segment : segmentsOf (message))
    {
        // Targets that do not belong to the addressing or the test are collected as settings,
        // which the Reset and Ethernet branch below stores.
        if (segment.target == "/Int/SrcMac")         source = devsimPelmorDeviceText (segment.data);
        else if (segment.target == "/Int/DestMac")   destination = devsimPelmorDeviceText (segment.data);
        else if (segment.target == "/Int/UdpTest")   test = true;
        else if (segment.target == "/Int/UdpTestResp") testAnswer = true;
        else                                          settings[segment.target] = devsimPelmorDeviceText (segment.data);
    }

    // The first test drops the device's own frames, which it may hear when they are broadcast.
    // Otherwise the destination has to be this device's MAC or the one of zeros.
    if (source == macText() || (destination != macText() && destination != broadcastMac))
        return {};

    // The fallbacks of a device whose address does not fit the network: a
    // reset and new Ethernet settings, addressed by MAC only. Both are
    // recorded, and the settings kept as values, as the TCP path keeps them.
    if (command == PELMOR_COMMAND_RESET || command == PELMOR_COMMAND_SET_ETHERNET)
    {
        // A destination of zeros passed the check above, but here it would reset or readdress
        // every device that hears the frame.
        if (destination != macText())
            return {};

        ++udpCommands[command == PELMOR_COMMAND_RESET ? "Reset" : "SetEthernet"];

        for (auto& setting : settings)
            values[setting.first] = setting.second;

        return {};
    }

    // An answer to this device's own test is counted and not answered, so two devices cannot keep
    // replying to each other.
    if (testAnswer && destination == macText())
    {
        ++udpTestAnswers;
        return {};
    }

    if (! test)
        return {};

    return XFrame (PELMOR_COMMAND_RUN, PELMOR_KIND_STRING)
        .add ("/Int/SrcMac", macText()).add ("/Int/DestMac", source).add ("/Int/UdpTestResp", "1").bytes();
}

//==============================================================================
std::vector<DevsimPelmorDeviceBytes> XDevsimPelmorDevice::answer (const std::uint8_t* frame, std::size_t length, bool updateConnection)
{
    if (absent())
        return {};

    const auto command = XPelmorMessage::XobtainValidateCommandID (frame, (juce::uint32) length);

    if (command == PELMOR_COMMAND_NONE)
        return {};

    const std::string word (XPelmorMessage::C_protocolCommand[command]);
    // Recorded before the frame is parsed and before a knob acts, so unreadable, refused and
    // silenced requests count too. An absent device has returned earlier and records nothing.
    ++requestCounts[word];
    lastRequests[word] = DevsimPelmorDeviceBytes (frame, frame + length);

    auto request = messageFor (command);

    if (! request->XinterpretMessageBuffer (frame, (juce::uint32) length))
        return knobs.silent ? std::vector<DevsimPelmorDeviceBytes>() : std::vector<DevsimPelmorDeviceBytes> { error (1) };

    const auto segments = segmentsOf (*request);
    // The first target of each request, the latest 64 per command word; a request without segments
    // is noted as an empty text.
    auto& targets = requestTargets[word];
    targets.push_back (segments.empty() ? std::string() : segments.front().target);

    if (targets.size() > 64)
        targets.erase (targets.begin());

    // Keep-alives and requests on the update connection are left out, so they do not push control
    // requests out of the latest 4096.
    if (! updateConnection && command != PELMOR_COMMAND_KEEP_ALIVE)
    {
        requestLog.push_back (word + " " + targets.back());

        if (requestLog.size() > 4096)
            requestLog.erase (requestLog.begin());
    }

    // This comes before the knobs, so subscriptions are still taken while the device is set to be
    // silent.
    if (updateConnection)
    {
        // Subscriptions are taken silently; nothing else is answered here.
        if (command == PELMOR_COMMAND_SUBSCRIBE)
        {
            // Counts the segments as sent, repeated ones included, while the list below holds a
            // target once.
            lastSubscribeSegments = (int) segments.size();

            for (auto& segment : segments)
                if (std::find (subscriptions.begin(), subscriptions.end(), segment.target) == subscriptions.end())
                    subscriptions.push_back (segment.target);
        }
        else if (command == PELMOR_COMMAND_UNSUBSCRIBE)
        {
            for (auto& segment : segments)
                subscriptions.erase (std::remove (subscriptions.begin(), subscriptions.end(), segment.target), subscriptions.end());
        }

        return {};
    }

    if (knobs.silent)
        return {};

    const auto keepAliveStatus = [this]
    {
        return XFrame (PELMOR_COMMAND_KEEP_ALIVE, PELMOR_KIND_NUMERIC)
            .add ("/Sys/UpdatePort", std::to_string (updatePort)).add ("/Sys/Status", std::to_string (status)).bytes();
    };

    // Answered ahead of the knobs below, so a keep-alive neither uses up a busy or error answer
    // nor is refused by one.
    if (command == PELMOR_COMMAND_KEEP_ALIVE)
        return { keepAliveStatus() };

    std::vector<DevsimPelmorDeviceBytes> answers;

    // Puts a status frame in front of the actual answer, so one request brings two frames. It is
    // also sent when the request itself gets no answer.
    if (knobs.pairFrames)
        answers.push_back (keepAliveStatus());

    // A refused request is not carried out. With busyAnswers at 2 the next two requests get code
    // 10 and the third goes on.
    if (knobs.busyAnswers > 0)
    {
        --knobs.busyAnswers;
        answers.push_back (error (10));
        return answers;
    }

    // The counter is used up before failWord. With errorAnswers at 1 and failWord matching, the
    // first such request takes the counter and the second clears the word.
    if (knobs.errorAnswers > 0 || (! knobs.failWord.empty() && knobs.failWord == word))
    {
        if (knobs.errorAnswers > 0)
            --knobs.errorAnswers;
        else
            knobs.failWord.clear();

        answers.push_back (error (knobs.errorCode));
        return answers;
    }

    // Get, Set and device information go through all their segments; the other commands that use a
    // target look at this first one alone.
    const std::string first = segments.empty() ? std::string() : segments.front().target;
    const auto failThisChunk = [this]
    {
        // Tested last in the conditions below, so a chunk refused for its range is not counted.
        // With failChunk at 3 the first two chunks pass, the third fails, and a repeat of it is
        // the fourth and passes; 0 turns this off.
        ++fileChunksSeen;
        return knobs.failChunk > 0 && fileChunksSeen == knobs.failChunk;
    };

    switch (command)
    {
        case PELMOR_COMMAND_DEV_INFO:
        {
            // The answer is addressed to the asker's MAC when the request names one, otherwise to
            // the one of zeros.
            std::string destination = broadcastMac;

            for (auto& segment : segments)
                if (segment.target == "/Int/SrcMac" && ! segment.data.empty())
                    destination = devsimPelmorDeviceText (segment.data);

            XFrame info (PELMOR_COMMAND_OK, PELMOR_KIND_STRING);
            info.add ("/Int/SrcMac", macText()).add ("/Int/DestMac", destination)
                .add ("/Sys/Ip", ipText()).add ("/Sys/Gateway", gatewayText())
                .add ("/Sys/Subnet", subnetText()).add ("/Sys/Dhcp", dhcpText()).add ("/Sys/Mac", macText())
                .add ("/Dev/Model", model).add ("/Dev/Name", reportedName())
                .add ("/Sys/CtrlPort", std::to_string (controlPort)).add ("/Sys/UpdatePort", std::to_string (updatePort))
                .add ("/Sys/Version", version).add ("/Dev/SerialNumber", values["/Dev/SerialNumber"])
                .add ("/Dev/MainBoardVersion", values["/Dev/MainBoardVersion"])
                .add ("/Dev/Password", devsimPelmorDeviceInfoValue (values, "/Dev/Password", XDevsimModels::C_defaultPassword))
                .add ("/Dev/CardID/Dante", std::to_string (cardIn (0)));

            // Goes up to slotCount, so a card set beyond the model's own slots is listed, with 0
            // for the empty slots between.
            for (int slot = 1; slot <= slotCount(); ++slot)
                info.add ("/Dev/CardID/" + std::to_string (slot), std::to_string (cardIn (slot)));

            answers.push_back (info.bytes());
            break;
        }

        case PELMOR_COMMAND_GET:
        case PELMOR_COMMAND_GET_STR:
        {
            // One segment per path asked for, in the order asked.
            const auto kind = command == PELMOR_COMMAND_GET ? PELMOR_KIND_NUMERIC : PELMOR_KIND_STRING;
            XFrame reply (PELMOR_COMMAND_OK, kind);

            // A running loudspeaker detection ends after a few looks; a read
            // that sees it end sees the outputs it found too.
            for (auto& segment : segments)
            {
                // The count goes down only when the start path is read during a detection. From 3,
                // two reads still see the value that started it, and the third ends it. This loop
                // runs ahead of the replies, so the order of paths within the request does not
                // matter.
                if (segment.target == ampStartTest && ampDetectionReads > 0 && --ampDetectionReads == 0)
                {
                    values[ampStartTest] = "0";

                    for (int n = 1; n <= 4; ++n)
                    {
                        // An output's status is what was set as detected for it, else its
                        // configured value, else "0".
                        const auto output = ampPrefix + "Out" + std::to_string (n);
                        auto detected = values.find (output + "Detected");
                        auto configured = values.find (output + "Config");
                        values[output + "Status"] = detected != values.end() ? detected->second
                                                  : (configured != values.end() ? configured->second : "0");
                    }
                }
            }

            for (auto& segment : segments)
            {
                // A parameter of the running netlist answers the value the
                // processor runs, which a netlist run or a preset recall set
                // without a Set of its own.
                const auto running = currentIndex.find (segment.target);
                // The running value goes before the stored one, and a path that nobody set answers
                // "0" instead of an error. The special paths below then replace this value.
                auto found = values.find (segment.target);
                auto value = running != currentIndex.end() ? runningValue (running->second)
                           : found != values.end() ? found->second : std::string ("0");

                if (segment.target == namePath)
                    value = reportedName();

                // The preset it runs, whatever was asked of it last.
                if (segment.target == currentPresetPath)
                    value = std::to_string (runningPreset);

                if (knobs.clockRuns && segment.target == devsimPelmorDeviceClockPath)
                    value = devsimPelmorDeviceClockText (knobs.clockOffsetSeconds);

                // 4294967295 is 0xFFFFFFFF, the largest size 32 bits can hold.
                if (knobs.unreadableSizes && (segment.target == "/Dev/Netlist/Size" || segment.target == "/Dev/Schematic/Size"))
                    value = "4294967295";

                reply.add (knobs.wrongReplyPaths ? segment.target + "X" : segment.target, value);
            }

            answers.push_back (reply.bytes());
            break;
        }

        case PELMOR_COMMAND_SET:
        case PELMOR_COMMAND_SET_STR:
        {
            for (auto& segment : segments)
            {
                // Stored first, because the steps below read the text back from values. A target
                // the netlist does not know is kept here as well, and a later Get returns it.
                values[segment.target] = devsimPelmorDeviceText (segment.data);
                // The other controllers of the device hear what this one set.
                xtakeRunningValue (segment.target, values[segment.target], setByClient);

                // When no such preset is held, the recall changes nothing, and a read of this path
                // goes on naming the preset that runs. What the recall changes goes to unreported,
                // not to setByClient.
                if (segment.target == currentPresetPath)
                    xrecallPreset (std::atoi (values[segment.target].c_str()));

                // A running clock is set as a real one is: it runs on from the time given.
                if (knobs.clockRuns && segment.target == devsimPelmorDeviceClockPath)
                    knobs.clockOffsetSeconds = devsimPelmorDeviceClockOffset (values[segment.target]);

                // Any value but "0" starts a detection, or starts its count of reads again.
                if (segment.target == ampStartTest && values[segment.target] != "0")
                    ampDetectionReads = C_ampDetectionReads;

                // A deleted preset leaves the directory and the store.
                if (segment.target == presetDelete)
                {
                    // The directory counts presets from 0, the image names from 1: deleting 4
                    // removes the image /Dev/Preset/5.
                    const int index = std::atoi (devsimPelmorDeviceText (segment.data).c_str());
                    presetDirectory.erase (std::remove_if (presetDirectory.begin(), presetDirectory.end(),
                                                           [&] (const XPresetRecord& r) { return r.index == index; }),
                                           presetDirectory.end());
                    images.erase (presetPrefix + std::to_string (index + 1));
                }
            }

            // The value has been stored by now; only the acknowledgement is left out. A status
            // frame from pairFrames is still returned.
            if (first == firmwareRun && ! knobs.answerNoReplyCommands)
                return answers;

            answers.push_back (ok (command == PELMOR_COMMAND_SET ? PELMOR_KIND_NUMERIC : PELMOR_KIND_STRING));
            break;
        }

        case PELMOR_COMMAND_RUN:
            if (first == firmwareRun && ! knobs.answerNoReplyCommands)
                return answers;

            // An uploaded netlist takes effect here and not at its upload. Other Run targets are
            // acknowledged without further effect.
            if (first == "/Dev/NetlistRun")
                xrunNetlist();

            answers.push_back (ok (PELMOR_KIND_STRING));
            break;

        case PELMOR_COMMAND_UPLOAD:
        {
            // An upload comes as one frame and replaces the whole image. The reference lets the
            // steps below read what was just stored.
            auto& stored = images[first] = segments.empty() ? DevsimPelmorDeviceBytes() : segments.front().data;

            // Address, gateway, mask (4 bytes each, first byte first), DHCP, DNS server.
            if (first == devsimPelmorDeviceNetworkConfigPath && stored.size() >= 17)
            {
                auto bigEndian = [&stored] (size_t at)
                {
                    return ((std::uint32_t) stored[at] << 24) | ((std::uint32_t) stored[at + 1] << 16)
                         | ((std::uint32_t) stored[at + 2] << 8) | (std::uint32_t) stored[at + 3];
                };

                // The 17 bytes are three addresses of 4, the DHCP byte at 12 and the DNS server at
                // 13 to 16. Bytes C0 A8 01 05 at the front give 192.168.1.5.
                network = { bigEndian (0), bigEndian (4), bigEndian (8), bigEndian (13), stored[12] != 0 };
                networkConfigured = true;
                // This notes only that a move is due; the address itself is not changed here. It
                // takes the knob, DHCP off, and a new address that is neither zero nor the present
                // one.
                moveRequested = knobs.moveOnNetworkConfig && ! network.dhcp && network.ip != 0 && network.ip != address;
            }

            // A preset's own header names its size, name and hash for the directory.
            if (first.compare (0, presetPrefix.size(), presetPrefix) == 0 && stored.size() >= devsimPelmorPresetHeader)
            {
                // /Dev/Preset/5 gives index 4.
                const int index = std::atoi (first.c_str() + presetPrefix.size()) - 1;
                std::uint32_t size = 0;

                for (int i = 0; i < 4; ++i)
                    size = (size << 8) | stored[(size_t) (2 + i)];

                // The old record goes first, so a preset uploaded again is listed once, now at the
                // end. An image shorter than the header is stored but gets no record.
                presetDirectory.erase (std::remove_if (presetDirectory.begin(), presetDirectory.end(),
                                                       [&] (const XPresetRecord& r) { return r.index == index; }),
                                       presetDirectory.end());
                presetDirectory.push_back ({ index, size, devsimPelmorDeviceField (stored, 7, 32),
                                             devsimPelmorDeviceField (stored, 39, 32) });
            }

            answers.push_back (ok (PELMOR_KIND_BINARY));
            break;
        }

        case PELMOR_COMMAND_DOWNLOAD:
        {
            DevsimPelmorDeviceBytes data;

            if (first == presetInfo)
            {
                for (auto& record : presetDirectory)
                {
                    // One record of 80 bytes per preset, in the layout of the preset header: index
                    // 4 and size 300 begin 00 04 00 00 01 2C. Texts are cut at 32 bytes and padded
                    // with zeros, and an empty directory gives empty data instead of an error.
                    DevsimPelmorDeviceBytes bytes (80, 0);
                    bytes[0] = (std::uint8_t) (record.index >> 8);
                    bytes[1] = (std::uint8_t) record.index;

                    for (int i = 0; i < 4; ++i)
                        bytes[(size_t) (2 + i)] = (std::uint8_t) (record.size >> (24 - 8 * i));

                    std::memcpy (bytes.data() + 7, record.text.data(), std::min<size_t> (32, record.text.size()));
                    std::memcpy (bytes.data() + 39, record.hash.data(), std::min<size_t> (32, record.hash.size()));
                    data.insert (data.end(), bytes.begin(), bytes.end());
                }
            }
            else
            {
                auto found = images.find (first);

                // The current values are the running netlist's, unless the
                // control channel made an image of them.
                if (found == images.end() && first != "/Dev/CurrentValue")
                {
                    answers.push_back (error (4));
                    break;
                }

                data = found != images.end() ? found->second : currentValueText();

                // A negative corruptByte turns this off. The exclusive or always changes the byte,
                // and it works on a copy, so the stored image stays as uploaded.
                if (knobs.corruptByte >= 0 && (size_t) knobs.corruptByte < data.size() && first != "/Dev/CurrentValue")
                    data[(size_t) knobs.corruptByte] ^= 0x5A;
            }

            answers.push_back (XFrame (PELMOR_COMMAND_OK, PELMOR_KIND_BINARY).add (first, data.data(), data.size()).bytes());
            break;
        }

        case PELMOR_COMMAND_UPLOAD_FILE:
        {
            std::string path;
            unsigned int start = 0, end = 0, total = 0;

            // A file larger than the device's storage is refused as a bad
            // range, before any memory is taken for it.
            if (! fileRange (first, path, start, end, total) || total > devsimPelmorLargestFile
                || segments.front().data.size() != end - start || failThisChunk())
            {
                answers.push_back (error (5));
                break;
            }

            auto& file = files[path];
            // Sized to the whole file with the first chunk, so chunks may come in any order. If
            // bytes 400 to 600 of 1000 arrive first, the others read as zero until they are
            // written.
            file.resize (total);
            std::memcpy (file.data() + start, segments.front().data.data(), end - start);
            answers.push_back (ok (PELMOR_KIND_BINARY));
            break;
        }

        case PELMOR_COMMAND_DOWNLOAD_FILE:
        {
            std::string path;
            unsigned int start = 0, end = 0, total = 0;
            auto found = files.end();

            // The path is looked up only after the target was parsed. An end equal to the file's
            // size is still within it, since end is one past the last byte.
            if (! fileRange (first, path, start, end, total) || (found = files.find (path)) == files.end()
                || found->second.size() < end || failThisChunk())
            {
                answers.push_back (error (5));
                break;
            }

            // shortChunks leaves off the last byte, so a range of 0 to 1024 returns 1023 bytes
            // under a target that still names the full range.
            const auto count = end - start - (knobs.shortChunks ? 1u : 0u);
            // A copy, so the change below leaves the file itself alone. corruptByte counts from
            // the start of the file: 1500 falls in the chunk from 1024 to 2048, at position 476.
            DevsimPelmorDeviceBytes chunk (found->second.begin() + start, found->second.begin() + start + count);

            // A read-back that differs from what was written, at the file's byte corruptByte.
            if (knobs.corruptByte >= start && knobs.corruptByte < (long long) start + count)
                chunk[(size_t) (knobs.corruptByte - start)] ^= 0x5A;

            answers.push_back (XFrame (PELMOR_COMMAND_OK, PELMOR_KIND_BINARY).add (first, chunk.data(), chunk.size()).bytes());
            break;
        }

        case PELMOR_COMMAND_GET_FILE_INFO:
        {
            // The target is the plain path here, without a range. The hash is computed from the
            // stored bytes, so it shows whether an upload arrived whole.
            auto found = files.find (first);

            if (found == files.end())
            {
                answers.push_back (error (6));
                break;
            }

            answers.push_back (XFrame (PELMOR_COMMAND_OK, PELMOR_KIND_STRING)
                                   .add ("/CPU/File/Info/size", std::to_string (found->second.size()))
                                   .add ("/CPU/File/Info/hash", devsimPelmorDeviceMD5 (found->second)).bytes());
            break;
        }

        case PELMOR_COMMAND_DELETE_FILE:
            // Deleting a file that is not held is acknowledged as well.
            files.erase (first);
            answers.push_back (ok (PELMOR_KIND_STRING));
            break;

        // Acknowledged without any effect: no lock is kept, and subscriptions count only when they
        // come over the update connection.
        case PELMOR_COMMAND_LOCK:
        case PELMOR_COMMAND_UNLOCK:
        case PELMOR_COMMAND_SUBSCRIBE:
        case PELMOR_COMMAND_UNSUBSCRIBE:
            answers.push_back (ok (PELMOR_KIND_NUMERIC));
            break;

        case PELMOR_COMMAND_PROJECT_GROUP:
            // Kept as an image, so a Download of the same path returns it.
            images[first] = segments.empty() ? DevsimPelmorDeviceBytes() : segments.front().data;
            answers.push_back (ok (XPelmorMessage::C_protocolCommandMsgType[command]));
            break;

        // On this connection both are acknowledged and nothing more; the device neither restarts
        // nor moves.
        case PELMOR_COMMAND_RESET:
        case PELMOR_COMMAND_SET_ETHERNET:
            answers.push_back (ok (XPelmorMessage::C_protocolCommandMsgType[command]));
            break;

        default:
            answers.push_back (error (2));
            break;
    }

    return answers;
}
