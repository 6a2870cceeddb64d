// The property sheet's tables: how each property id is presented, the group
// titles and the fixed choice lists. The rows are data; the texts come from the
// label and tool-tip tables in the language current when the first sheet is built.

#include "XObjectPropertyDisplay.h"

#include <gui/text/XLabelText.h>
#include <gui/text/XTextTables.h>
#include <gui/text/XTooltips.h>

//==============================================================================
// kind, group, multiple edit, fixed options, label row, label suffix, tool-tip row, tool-tip suffix
const XObjectPropertyDescription XObjectPropertyDisplay::C_PropertyTable[KPROP_COUNT] =
{
        {  2,  0, true , false, 113, nullptr,  43, nullptr },   //   0 ID
        {  0,  0, true , false, 114, nullptr,  44, nullptr },   //   1 Name
        {  0,  0, true , false, 115, nullptr,  45, nullptr },   //   2 Type
        {  2,  2, true , false, 116, nullptr,  46, nullptr },   //   3 X
        {  2,  2, true , false, 117, nullptr,  46, nullptr },   //   4 Y
        {  2,  2, true , false, 118, nullptr,  47, nullptr },   //   5 Width
        {  2,  2, true , false, 119, nullptr,  47, nullptr },   //   6 Height
        {  4,  3, true , true , 121, nullptr,  48, nullptr },   //   7 Object Color
        {  4,  3, true , true , 395, nullptr,  49, nullptr },   //   8 Border Color
        {  4,  3, true , true , 120, nullptr,  50, nullptr },   //   9 Text Color
        {  5,  4, true , false, 122, nullptr,  51, nullptr },   //  10 # of Input
        {  5,  4, true , false, 123, nullptr,  52, nullptr },   //  11 # of Output
        {  5,  5, true , false, 124, nullptr,  53, nullptr },   //  12 # of Bands
        {  0, 29, true , false, 131, nullptr,  56, nullptr },   //  13 Device Name
        {  0, 29, true , false, 130, nullptr,  57, nullptr },   //  14 Module Name (ID)
        {  0, 29, true , false, 129, nullptr,  58, nullptr },   //  15 Parameter (ID)
        {  2, 29, true , false, 126, nullptr,  59, nullptr },   //  16 Module Type #
        {  2, 29, true , false, 127, nullptr,  60, nullptr },   //  17 Channel ID
        {  2, 29, true , false, 128, nullptr,  61, nullptr },   //  18 Aux ID
        { 13, 29, false, false, 627, nullptr,  62, nullptr },   //  19 Control List
        {  0,  1, true , false, 134, nullptr,  63, nullptr },   //  20 Manufacturer
        {  0, 30, true , false, 135, nullptr,  64, nullptr },   //  21 Screen Name
        {  5,  3, true , true , 136, nullptr,  65, nullptr },   //  22 Font Size
        {  0, 19, true , false, 138, nullptr,  66, nullptr },   //  23 UI Max Value
        {  0, 19, true , false, 139, nullptr,  67, nullptr },   //  24 UI Min Value
        {  0, 19, true , false, 140, nullptr,  68, nullptr },   //  25 UI Step Size
        {  0, 19, true , false, 141, nullptr,  69, nullptr },   //  26 Control Action Value
        {  6, 19, true , false, 141, nullptr,  69, nullptr },   //  27 Control Action Value
        {  6, 12, true , true , 780, nullptr, 173, nullptr },   //  28 Act as action button
        {  2, 15, true , false, 142, nullptr,  70, nullptr },   //  29 LED Threshold
        {  4, 15, true , true , 143, nullptr,  71, nullptr },   //  30 LED Color
        { 11, 31, true , true , 144, nullptr,  72, nullptr },   //  31 Image File Name
        {  7, 18, true , false, 145, nullptr,  73, nullptr },   //  32 Invert
        {  1, 13, true , false, 146, nullptr,  74, nullptr },   //  33 Label Text
        {  0, 22, true , false, 147, nullptr,  75, nullptr },   //  34 Cable ID
        {  0, 21, true , false, 148, nullptr,  76, nullptr },   //  35 Source Label
        {  0, 21, true , false, 149, nullptr,  77, nullptr },   //  36 Dest. Label
        {  0, 21, true , false, 150, nullptr,  78, nullptr },   //  37 Propagate Label
        {  0, 22, true , false, 151, nullptr,  79, nullptr },   //  38 Type
        {  0, 22, true , false, 447, nullptr,  80, nullptr },   //  39 Length
        {  0, 22, true , false, 559, nullptr,  81, nullptr },   //  40 Description
        {  4, 22, true , true , 796, nullptr, 184, nullptr },   //  41 Cable Color
        {  0,  1, true , false, 152, nullptr,  82, nullptr },   //  42 Model/Part
        {  5, 23, true , false, 200, nullptr,  83, nullptr },   //  43 Sampling Rate :
        { 14, 25, true , false, 160, nullptr,  84, "1."    },   //  44 MIPs %
        { 14, 26, true , false, 160, nullptr,  84, "2."    },   //  45 MIPs %
        { 14, 25, true , false, 161, "A"  ,  85, "1."    },   //  46 Data Mem A
        { 14, 26, true , false, 161, "A"  ,  85, "2."    },   //  47 Data Mem A
        { 14, 25, true , false, 161, "B"  ,  86, "1."    },   //  48 Data Mem B
        { 14, 26, true , false, 161, "B"  ,  86, "2."    },   //  49 Data Mem B
        { 14, 25, true , false, 162, "A"  ,  87, "1."    },   //  50 Program Mem A
        { 14, 26, true , false, 162, "A"  ,  87, "2."    },   //  51 Program Mem A
        { 14, 25, true , false, 162, "B"  ,  -1, nullptr },   //  52 Program Mem B
        { 14, 26, true , false, 162, "B"  ,  -1, nullptr },   //  53 Program Mem B
        { 14, 25, true , false, 722, "A"  ,  -1, nullptr },   //  54 Instruction Mem A
        { 14, 26, true , false, 722, "A"  ,  -1, nullptr },   //  55 Instruction Mem A
        { 14, 25, true , false, 722, "B"  ,  -1, nullptr },   //  56 Instruction Mem B
        { 14, 26, true , false, 722, "B"  ,  -1, nullptr },   //  57 Instruction Mem B
        { 14, 25, true , false, 163, nullptr,  -1, nullptr },   //  58 External Mem
        { 14, 26, true , false, 163, nullptr,  -1, nullptr },   //  59 External Mem
        {  2, 24, true , false, 692, nullptr,  92, nullptr },   //  60 DSP Core
        { 14, 24, true , false, 160, nullptr,  88, nullptr },   //  61 MIPs %
        { 14, 24, true , false, 161, "A"  ,  89, nullptr },   //  62 Data Mem A
        { 14, 24, true , false, 161, "B"  ,  90, nullptr },   //  63 Data Mem B
        { 14, 24, true , false, 162, "A"  ,  91, nullptr },   //  64 Program Mem A
        { 14, 24, true , false, 162, "B"  ,  -1, nullptr },   //  65 Program Mem B
        { 14, 24, true , false, 722, "A"  ,  -1, nullptr },   //  66 Instruction Mem A
        { 14, 24, true , false, 722, "B"  ,  -1, nullptr },   //  67 Instruction Mem B
        { 14, 24, true , false, 163, nullptr,  -1, nullptr },   //  68 External Mem
        {  0, 28, true , false, 829, nullptr, 191, nullptr },   //  69 Panel Settings Password
        {  0, 28, true , false, 164, nullptr,  93, nullptr },   //  70 Control Interface Password
        {  5, 32, true , true , 208, nullptr,  94, nullptr },   //  71 Line Thickness
        {  7, 32, true , false, 399, nullptr,  95, nullptr },   //  72 Fill Area
        {  0, 20, true , false, 112, nullptr,  96, nullptr },   //  73 Label
        {  0, 20, true , false, 150, nullptr,  97, nullptr },   //  74 Propagate Label
        {  5, 16, true , true , 295, nullptr,  98, nullptr },   //  75 # of LEDs
        {  4, 16, true , false, 143, nullptr,  99, nullptr },   //  76 LED Color
        {  4, 16, true , false, 762, nullptr, 100, nullptr },   //  77 LED Color
        {  1, 14, true , false, 296, nullptr, 101, nullptr },   //  78 ON Label
        {  1, 14, true , false, 297, nullptr, 102, nullptr },   //  79 OFF Label
        { 11, 14, true , false, 527, nullptr, 103, nullptr },   //  80 On Image Name
        { 11, 14, true , false, 528, nullptr, 104, nullptr },   //  81 Off Image Name
        {  4, 14, true , false, 758, nullptr, 105, nullptr },   //  82 Off Color
        {  1, 30, true , false, 529, nullptr, 106, nullptr },   //  83 Button Label
        { 11, 30, true , false, 530, nullptr, 107, nullptr },   //  84 Button Image Name
        {  5, 12, true , true , 531, nullptr, 108, nullptr },   //  85 Page Button Type
        {  5, 12, true , true , 322, nullptr, 109, nullptr },   //  86 Dial Type
        {  5, 12, true , true , 324, nullptr, 110, nullptr },   //  87 Meter Type
        {  5, 12, true , true , 325, nullptr, 111, nullptr },   //  88 Button Type
        {  5, 12, true , true , 400, nullptr, 112, nullptr },   //  89 Line Type
        {  0, 19, true , false, 535, nullptr, 113, nullptr },   //  90 Max Value Display
        {  0, 19, true , false, 536, nullptr, 114, nullptr },   //  91 Min Value Display
        {  0, 19, true , false, 537, nullptr, 115, nullptr },   //  92 Option Value Display
        {  4, 17, true , false, 760, nullptr, 116, nullptr },   //  93 Knob Color
        {  4, 17, true , false, 761, nullptr, 117, nullptr },   //  94 Rail Color
        {  8, 19, true , false, 763, nullptr, 118, nullptr },   //  95 Show Value Unit
        {  5,  7, true , true , 333, nullptr, 119, nullptr },   //  96 Ethernet
        {  5,  7, true , true , 334, nullptr, 120, nullptr },   //  97 RS232
        {  5,  7, true , true , 335, nullptr, 121, nullptr },   //  98 RS485
        {  5,  7, true , true , 336, nullptr, 122, nullptr },   //  99 POT
        {  5,  7, true , true , 984, nullptr, 227, nullptr },   // 100 USB
        {  5,  8, true , true , 330, nullptr, 123, nullptr },   // 101 Audio
        {  5,  9, true , true , 330, nullptr, 124, nullptr },   // 102 Audio
        {  5,  8, true , true , 331, nullptr, 125, nullptr },   // 103 Logic
        {  5,  9, true , true , 331, nullptr, 126, nullptr },   // 104 Logic
        {  5,  8, true , true , 332, nullptr, 127, nullptr },   // 105 Control
        {  5,  9, true , true , 332, nullptr, 128, nullptr },   // 106 Control
        {  5,  8, true , true , 327, nullptr, 129, nullptr },   // 107 Dante Audio
        {  5,  9, true , true , 327, nullptr, 130, nullptr },   // 108 Dante Audio
        {  5,  8, true , true , 339, nullptr, 131, nullptr },   // 109 Network Logic
        {  5,  9, true , true , 339, nullptr, 132, nullptr },   // 110 Network Logic
        {  5,  8, true , true , 340, nullptr, 133, nullptr },   // 111 Network Control
        {  5,  9, true , true , 340, nullptr, 134, nullptr },   // 112 Network Control
        {  6, 38, true , false, 693, nullptr, 135, nullptr },   // 113 Power ON Preset
        {  6, 10, true , false, 338, "1"  , 136, nullptr },   // 114 Card Slot 1
        {  6, 10, true , false, 338, "2"  , 136, nullptr },   // 115 Card Slot 2
        {  6, 10, true , false, 338, "3"  , 136, nullptr },   // 116 Card Slot 3
        {  6, 10, true , false, 338, "4"  , 136, nullptr },   // 117 Card Slot 4
        {  6, 10, true , false, 338, "5"  , 136, nullptr },   // 118 Card Slot 5
        {  6, 10, true , false, 338, "6"  , 136, nullptr },   // 119 Card Slot 6
        {  6, 10, true , false, 338, "7"  , 136, nullptr },   // 120 Card Slot 7
        {  6, 10, true , false, 338, "8"  , 136, nullptr },   // 121 Card Slot 8
        {  6, 10, true , false, 338, "9"  ,  -1, nullptr },   // 122 Card Slot 9
        {  6, 10, true , false, 338, "10" ,  -1, nullptr },   // 123 Card Slot 10
        {  6, 10, true , false, 338, "11" ,  -1, nullptr },   // 124 Card Slot 11
        {  6, 10, true , false, 338, "12" ,  -1, nullptr },   // 125 Card Slot 12
        {  6, 10, true , false, 338, "13" ,  -1, nullptr },   // 126 Card Slot 13
        {  6, 10, true , false, 338, "14" ,  -1, nullptr },   // 127 Card Slot 14
        {  6, 10, true , false, 338, "15" ,  -1, nullptr },   // 128 Card Slot 15
        {  6, 10, true , false, 338, "16" ,  -1, nullptr },   // 129 Card Slot 16
        {  6, 10, true , false, 338, "17" ,  -1, nullptr },   // 130 Card Slot 17
        {  6, 10, true , false, 338, "18" ,  -1, nullptr },   // 131 Card Slot 18
        {  6, 10, true , false, 338, "19" ,  -1, nullptr },   // 132 Card Slot 19
        {  6, 10, true , false, 338, "20" ,  -1, nullptr },   // 133 Card Slot 20
        {  6, 10, true , false, 338, "21" ,  -1, nullptr },   // 134 Card Slot 21
        {  6, 10, true , false, 338, "22" ,  -1, nullptr },   // 135 Card Slot 22
        {  6, 10, true , false, 338, "23" ,  -1, nullptr },   // 136 Card Slot 23
        {  6, 10, true , false, 338, "24" ,  -1, nullptr },   // 137 Card Slot 24
        {  0, 33, false, false, 559, nullptr, 137, nullptr },   // 138 Description
        {  0, 33, true , false, 429, nullptr, 138, nullptr },   // 139 Device IP
        {  2, 33, true , false, 430, nullptr, 139, nullptr },   // 140 Port
        {  5, 33, true , true , 431, nullptr, 140, nullptr },   // 141 Protocol
        {  8, 33, true , false, 450, nullptr, 141, nullptr },   // 142 Keep connected
        {  8, 33, true , false, 646, nullptr, 142, nullptr },   // 143 Periodic Read
        {  5, 19, true , true , 472, nullptr, 143, nullptr },   // 144 Num of Decimal
        {  0, 19, true , false, 473, nullptr, 144, nullptr },   // 145 Display Unit
        { 12, 33, false, false, 470, nullptr, 145, nullptr },   // 146 Detail Config
        {  0, 34, true , false, 539, nullptr, 146, nullptr },   // 147 Home URL
        {  8, 34, true , false, 540, nullptr, 147, nullptr },   // 148 Show Menu Bar
        {  8, 34, true , false, 542, nullptr, 148, nullptr },   // 149 Back Button
        {  8, 34, true , false, 543, nullptr, 149, nullptr },   // 150 Forward Button
        {  8, 34, true , false, 541, nullptr, 150, nullptr },   // 151 Reload Button
        {  8, 28, true , false, 561, nullptr, 151, nullptr },   // 152 Auto Logout
        {  8, 28, true , false, 562, nullptr, 152, nullptr },   // 153 Timeout Logout
        {  4, 36, true , true , 649, nullptr, 153, nullptr },   // 154 BG Color
        { 11, 36, true , false, 650, nullptr, 154, nullptr },   // 155 BG Image
        {  0, 35, false, false, 574, nullptr, 155, nullptr },   // 156 Title
        {  0, 35, false, false, 490, nullptr, 156, nullptr },   // 157 Number
        {  0, 35, false, false, 572, nullptr, 157, nullptr },   // 158 Date
        { 12, 35, false, false, 573, nullptr, 158, nullptr },   // 159 Document Details
        {  2, 37, true , false, 653, nullptr, 159, nullptr },   // 160 Network Delay ms
        {  8, 41, true , false, 655, nullptr, 160, nullptr },   // 161 Non-Controllable
        {  6, 10, true , false, 657, nullptr, 161, nullptr },   // 162 Dante Option Card
        {  0, 29, true , false, 559, nullptr, 162, nullptr },   // 163 Description
        {  8, 17, true , false, 658, nullptr, 163, nullptr },   // 164 Disable Text Input
        {  6, 39, false, true , 718, nullptr, 164, nullptr },   // 165 Project Web Interface
        {  6, 39, false, true , 719, nullptr, 165, nullptr },   // 166 Project Scheduler
        {  6, 39, false, true , 720, nullptr, 166, nullptr },   // 167 Project Controller
        {  5,  6, true , false, 756, nullptr, 167, nullptr },   // 168 # Of Groups
        {  0, 19, true , false, 835, nullptr, 189, nullptr },   // 169 Remap to Max Value
        {  0, 19, true , false, 836, nullptr, 189, nullptr },   // 170 Remap to Min Value
        {  5, 19, true , true , 472, nullptr, 143, nullptr },   // 171 Num of Decimal
        {  0, 19, true , false, 473, nullptr, 144, nullptr },   // 172 Display Unit
        {  0, 28, true , false, 837, nullptr, 190, nullptr },   // 173 Remote Loading Password
        {  0, 28, true , false, 976, nullptr, 223, nullptr },   // 174 Panel Master Password
        {  5, 28, true , true , 977, nullptr, 224, nullptr },   // 175 Master Timeout
        {  2, 14, true , false, 839, nullptr, 192, nullptr },   // 176 Min. ON Hold Time (ms)
        {  2, 14, true , false, 840, nullptr, 193, nullptr },   // 177 ON/OFF Repeat Time (ms)
        {  5, 14, true , true , 849, nullptr, 197, nullptr },   // 178 Wall Control Type
        {  5, 14, true , true , 988, nullptr, 229, nullptr },   // 179 Timeout
        {  5, 40, true , true , 845, nullptr, 194, nullptr },   // 180 Number Of Taps
        { 12, 40, false, false, 846, nullptr, 195, nullptr },   // 181 Load Coefficients
        {  2, 40, false, false, 848, nullptr, 196, nullptr },   // 182 # of Taps in coef. data
        {  8, 14, true , false, 859, nullptr, 201, nullptr },   // 183 Advance Mode Only
        {  5, 11, true , false, 861, nullptr, 204, nullptr },   // 184 Num Of Dante
        {  5, 11, true , false, 862, nullptr, 204, nullptr },   // 185 Num Of Network Logic
        {  5, 11, true , false, 863, nullptr, 204, nullptr },   // 186 Num Of Network Voltage
        {  5,  4, true , true , 875, nullptr, 204, nullptr },   // 187 # of Audio In
        {  5,  4, true , true , 876, nullptr, 204, nullptr },   // 188 # of Audio Out
        {  5,  4, true , true , 877, nullptr, 204, nullptr },   // 189 # of Logic In
        {  5,  4, true , true , 878, nullptr, 204, nullptr },   // 190 # of Logic Out
        {  5,  4, true , true , 879, nullptr, 204, nullptr },   // 191 # of Voltage In
        {  5,  4, true , true , 880, nullptr, 204, nullptr },   // 192 # of Voltage Out
        {  5,  4, true , true , 877, nullptr, 204, nullptr },   // 193 # of Logic In
        {  5,  4, true , true , 878, nullptr, 204, nullptr },   // 194 # of Logic Out
        {  5,  4, true , true , 881, nullptr, 204, nullptr },   // 195 # of Numeric In
        {  5,  4, true , true , 882, nullptr, 204, nullptr },   // 196 # of Numeric Out
        {  5,  4, true , true , 883, nullptr, 204, nullptr },   // 197 # of Binary In
        {  5,  4, true , true , 884, nullptr, 204, nullptr },   // 198 # of Binary Out
        {  0, 21, false, false, 886, nullptr, 208, nullptr },   // 199 Wire Tag Label
        {  8, 28, true , false, 889, nullptr, 209, nullptr },   // 200 Show Launchpad
        {  8, 28, true , false, 890, nullptr, 210, nullptr },   // 201 Timeout Home
        {  0, 41, false, false, 918, nullptr, 213, nullptr },   // 202 Lua UI Object Name
        { 15, 41, false, false, 919, nullptr, 214, nullptr },   // 203 Available UI Names
        {  1, 19, true , false, 953, nullptr,  -1, nullptr },   // 204 Override Button Label
        {  8, 13, true , false, 959, nullptr, 222, nullptr },   // 205 Use bitmap as label
        {  0, 13, true , false, 112, nullptr,  74, nullptr },   // 206 Label
        { 11, 13, true , true , 144, nullptr,  72, nullptr },   // 207 Image File Name
        { 11, 42, true , true , 144, nullptr,  72, nullptr },   // 208 Image File Name
        {  2, 28, true , false, 987, nullptr, 228, nullptr },   // 209 Timeout Time(s)
        { 14, 27, true , false, 989, nullptr, 230, nullptr },   // 210 Phantom Power
        { 12, 40, false, false, 615, nullptr, 195, nullptr },   // 211 Modify Config
};

namespace
{
    struct XObjectPropertyTablesGroupTitle
    {
        int labelRow;           // -1: the suffix is the whole title
        const char* suffix;     // a fixed text after the row's
        int suffixRow = -1;     // or a label row after it
    };

    const XObjectPropertyTablesGroupTitle xObjectPropertyTablesGroups[XObjectPropertyDisplay::C_groupCount] =
    {
        {   90, nullptr       },   // 0
        {  111, nullptr       },   // 1
        {   91, nullptr       },   // 2
        {   92, nullptr       },   // 3
        {   93, nullptr       },   // 4
        {   94, nullptr       },   // 5
        {  755, nullptr       },   // 6
        {  326, nullptr       },   // 7
        {  328, nullptr       },   // 8
        {  329, nullptr       },   // 9
        {  337, nullptr       },   // 10
        {  860, nullptr       },   // 11
        {  323, nullptr       },   // 12
        {  112, nullptr       },   // 13
        {  294, nullptr       },   // 14
        {   95, nullptr       },   // 15
        {  293, nullptr       },   // 16
        {  759, nullptr       },   // 17
        {   96, nullptr       },   // 18
        {   98, nullptr       },   // 19
        {  292, nullptr       },   // 20
        {   99, nullptr       },   // 21
        {  100, nullptr       },   // 22
        {  694, nullptr       },   // 23
        {  101, nullptr       },   // 24
        {  102, nullptr, 1151 },   // 25 " (Core 1)"
        {  102, nullptr, 1152 },   // 26 " (Core 2)"
        {  990, nullptr       },   // 27
        {  104, nullptr       },   // 28
        {  106, nullptr       },   // 29
        {  109, nullptr       },   // 30
        {   97, nullptr       },   // 31
        {  207, nullptr       },   // 32
        {  427, nullptr       },   // 33
        {  538, nullptr       },   // 34
        {  571, nullptr       },   // 35
        {  648, nullptr       },   // 36
        {   -1, "SuperUser"   },   // 37
        {  695, nullptr       },   // 38
        {  717, nullptr       },   // 39
        {  844, nullptr       },   // 40
        {  917, nullptr       },   // 41
        {  961, nullptr       },   // 42
    };

    struct XObjectPropertyTablesFixedList
    {
        int id;
        const juce::StringArray* names;
        const juce::Array<int>* ids;
    };

    /** Appends the literal options to a list pair. */
    void xObjectPropertyTablesFill (juce::StringArray& names, juce::Array<int>& ids,
                                    std::initializer_list<std::pair<const char*, int>> entries)
    {
        for (auto& [name, id] : entries)
        {
            names.add (juce::String::fromUTF8 (name));
            ids.add (id);
        }
    }

    /** A counting list: "None" is 1 and a count n is n + 1, since combo item ids
        must not be 0. */
    void xObjectPropertyTablesFillCount (juce::StringArray& names, juce::Array<int>& ids, int maximum)
    {
        names.add ("None");
        ids.add (1);

        for (int n = 1; n <= maximum; ++n)
        {
            names.add (juce::String (n));
            ids.add (n + 1);
        }
    }
}

//==============================================================================
juce::String XObjectPropertyDisplay::C_PropertyName[KPROP_COUNT];
juce::String XObjectPropertyDisplay::C_GroupName[C_groupCount];
bool XObjectPropertyDisplay::C_initialized = false;
const juce::String XObjectPropertyDisplay::C_imageFileExtension { ".png" };

juce::StringArray XObjectPropertyDisplay::C_fontSizeString;              juce::Array<int> XObjectPropertyDisplay::C_fontSizeID;
juce::StringArray XObjectPropertyDisplay::C_controlLineThicknessString;  juce::Array<int> XObjectPropertyDisplay::C_controlLineThicknessID;
juce::StringArray XObjectPropertyDisplay::C_meterNumLEDString;           juce::Array<int> XObjectPropertyDisplay::C_meterNumLEDID;
juce::StringArray XObjectPropertyDisplay::C_controlPageButtonTypeString; juce::Array<int> XObjectPropertyDisplay::C_controlPageButtonTypeID;
juce::StringArray XObjectPropertyDisplay::C_controlDialTypeString;       juce::Array<int> XObjectPropertyDisplay::C_controlDialTypeID;
juce::StringArray XObjectPropertyDisplay::C_controlMeterTypeString;      juce::Array<int> XObjectPropertyDisplay::C_controlMeterTypeID;
juce::StringArray XObjectPropertyDisplay::C_controlButtonTypeString;     juce::Array<int> XObjectPropertyDisplay::C_controlButtonTypeID;
juce::StringArray XObjectPropertyDisplay::C_controlLineTypeString;       juce::Array<int> XObjectPropertyDisplay::C_controlLineTypeID;
juce::StringArray XObjectPropertyDisplay::C_deviceEthernetIOString;      juce::Array<int> XObjectPropertyDisplay::C_deviceEthernetIOID;
juce::StringArray XObjectPropertyDisplay::C_device64IOString;            juce::Array<int> XObjectPropertyDisplay::C_device64IOID;
juce::StringArray XObjectPropertyDisplay::C_device128IOString;           juce::Array<int> XObjectPropertyDisplay::C_device128IOID;
juce::StringArray XObjectPropertyDisplay::C_3rdPartyTransportString;     juce::Array<int> XObjectPropertyDisplay::C_3rdPartyTransportID;
juce::StringArray XObjectPropertyDisplay::C_numOfDecimalString;          juce::Array<int> XObjectPropertyDisplay::C_numOfDecimalID;
juce::StringArray XObjectPropertyDisplay::C_controlAccessTimeoutString;  juce::Array<int> XObjectPropertyDisplay::C_controlAccessTimeoutID;
juce::StringArray XObjectPropertyDisplay::C_wallControlTypeString;       juce::Array<int> XObjectPropertyDisplay::C_wallControlTypeID;
juce::StringArray XObjectPropertyDisplay::C_quiloSliderTimeoutString;    juce::Array<int> XObjectPropertyDisplay::C_quiloSliderTimeoutID;
juce::StringArray XObjectPropertyDisplay::C_firNumOfTapString;           juce::Array<int> XObjectPropertyDisplay::C_firNumOfTapID;
juce::StringArray XObjectPropertyDisplay::C_masterEnableString;          juce::Array<int> XObjectPropertyDisplay::C_masterEnableID;
juce::StringArray XObjectPropertyDisplay::C_miniButtonActionString;      juce::Array<int> XObjectPropertyDisplay::C_miniButtonActionID;

//==============================================================================
juce::String XObjectPropertyDisplay::XgetShownTypeName (const juce::String& kind)
{
    return XTextTables::XgetKindName (kind);
}

void XObjectPropertyDisplay::XinitializeTables()
{
    if (C_initialized)
        return;

    C_initialized = true;

    for (int g = 0; g < C_groupCount; ++g)
    {
        const auto& title = xObjectPropertyTablesGroups[g];
        C_GroupName[g] = (title.labelRow >= 0 ? XLabelText::XgetGuardedText ((XLabelTextID) title.labelRow) : juce::String())
                         + juce::String::fromUTF8 (title.suffix != nullptr ? title.suffix : "")
                         + (title.suffixRow >= 0 ? XLabelText::XgetGuardedText ((XLabelTextID) title.suffixRow) : juce::String());
    }

    for (int id = 0; id < KPROP_COUNT; ++id)
    {
        const auto& row = C_PropertyTable[id];
        C_PropertyName[id] = XLabelText::XgetGuardedText ((XLabelTextID) row.labelRow)
                             + juce::String::fromUTF8 (row.labelSuffix != nullptr ? row.labelSuffix : "");
    }

    xObjectPropertyTablesFill (C_fontSizeString, C_fontSizeID,
        { { "7", 7 }, { "8", 8 }, { "9", 9 }, { "10", 10 }, { "12", 12 }, { "14", 14 }, { "15", 15 },
          { "16", 16 }, { "20", 20 }, { "24", 24 }, { "32", 32 }, { "48", 48 }, { "72", 72 } });

    for (int n = 1; n <= 10; ++n)
    {
        C_controlLineThicknessString.add (juce::String (n));
        C_controlLineThicknessID.add (n);
    }

    xObjectPropertyTablesFill (C_meterNumLEDString, C_meterNumLEDID,
        { { "8", 8 }, { "12", 12 }, { "16", 16 }, { "24", 24 }, { "32", 32 } });
    xObjectPropertyTablesFill (C_controlPageButtonTypeString, C_controlPageButtonTypeID,
        { { "Text Label Button", 1 }, { "Image Button", 2 } });
    xObjectPropertyTablesFill (C_controlDialTypeString, C_controlDialTypeID,
        { { "Vertical Slider", 2 }, { "Vertical Custom Slider", 9 }, { "Horizontal Slider", 3 },
          { "Horizontal Custom Slider", 10 }, { "Compact Dial", 8 }, { "Text Dial", 4 }, { "Round Dial", 1 },
          { "Custom Round Dial", 11 }, { "Up/Down Dial", 5 }, { "Up/Donn Dial with Scale", 6 },
          { "Option Box", 7 }, { "Radio Button", 12 } });
    xObjectPropertyTablesFill (C_controlMeterTypeString, C_controlMeterTypeID,
        { { "Vertical Meter", 1 }, { "Horizontal Meter", 2 }, { "Vertical Peak Meter", 3 }, { "Horizontal Peak Meter", 4 } });
    xObjectPropertyTablesFill (C_controlButtonTypeString, C_controlButtonTypeID,
        { { "Push/Action Button", 1 }, { "Colour Push/Action Button", 2 }, { "Round Colour Push/Action Button", 3 },
          { "Image Push/Action Button", 7 }, { "Custom Push/Action Button", 9 }, { "Toggle Button", 4 },
          { "Colour Toggle Button", 5 }, { "Round Colour Toggle Button", 6 }, { "Image Toggle Button", 8 },
          { "Custom Toggle Button", 10 }, { "Round Colour Momentary ON/OFF Button", 11 },
          { "Image Momentary ON/OFF Button", 12 }, { "Custom Momentary ON/OFF Button", 13 } });
    xObjectPropertyTablesFill (C_controlLineTypeString, C_controlLineTypeID,
        { { "Horizontal line", 1 }, { "Horizontal with right arrow", 2 }, { "Horizontal with left arrow", 3 },
          { "Horizontal with arrows", 4 }, { "Vertical line", 5 }, { "Vertical with up arrow", 6 },
          { "Vertical with down arrow", 7 }, { "Vertical with arrows", 8 }, { "Upward line", 9 },
          { "Upward with right arrow", 10 }, { "Upward with left arrow", 11 }, { "Upward with arrows", 12 },
          { "Downward line", 13 }, { "Downward with right arrow", 14 }, { "Downward with left arrow", 15 },
          { "Downward with arrows", 16 } });
    xObjectPropertyTablesFillCount (C_deviceEthernetIOString, C_deviceEthernetIOID, 8);
    xObjectPropertyTablesFillCount (C_device64IOString, C_device64IOID, 64);
    xObjectPropertyTablesFillCount (C_device128IOString, C_device128IOID, 128);
    xObjectPropertyTablesFill (C_3rdPartyTransportString, C_3rdPartyTransportID, { { "TCP/IP", 1 }, { "UDP/IP", 2 } });
    xObjectPropertyTablesFill (C_numOfDecimalString, C_numOfDecimalID, { { "None", 1 }, { "1", 2 }, { "2", 3 }, { "3", 4 } });
    // "30 mins" carries 1200000 ms: stored files and devices hold this value.
    xObjectPropertyTablesFill (C_controlAccessTimeoutString, C_controlAccessTimeoutID,
        { { "No timeout", -1 }, { "30 secs", 30000 }, { "1 min", 60000 }, { "3 mins", 180000 }, { "5 mins", 300000 },
          { "10 mins", 600000 }, { "30 mins", 1200000 }, { "1 hour", 3600000 }, { "3 hours", 10800000 },
          { "6 hours", 21600000 }, { "12 hours", 43200000 }, { "24 hours", 86400000 } });
    xObjectPropertyTablesFill (C_wallControlTypeString, C_wallControlTypeID,
        { { "None", 1 }, { "Toggle Button", 2 }, { "Momentary ON/OFF Button", 6 }, { "Action Button", 3 },
          { "Slider", 4 }, { "Selection List", 5 } });
    xObjectPropertyTablesFill (C_quiloSliderTimeoutString, C_quiloSliderTimeoutID,
        { { "Default", 99 }, { "1 hour", 1 }, { "4 hours", 4 }, { "8 hours", 8 }, { "12 hours", 12 }, { "Never", -1 } });
    xObjectPropertyTablesFill (C_firNumOfTapString, C_firNumOfTapID,
        { { "128 Taps", 1 }, { "256 Taps", 2 }, { "384 Taps", 3 }, { "512 Taps", 4 }, { "640 Taps", 5 },
          { "768 Taps", 6 }, { "1024 Taps", 7 }, { "2048 Taps", 8 }, { "3072 Taps", 9 }, { "4096 Taps", 10 } });

    C_masterEnableString.add (XLabelText::XgetText (XLABEL_DISABLE));
    C_masterEnableID.add (1);
    C_masterEnableString.add (XLabelText::XgetGuardedText ((XLabelTextID) 721));
    C_masterEnableID.add (2);
    C_miniButtonActionString.add (XLabelText::XgetGuardedText ((XLabelTextID) 781));
    C_miniButtonActionID.add (1);
    C_miniButtonActionString.add (XLabelText::XgetGuardedText ((XLabelTextID) 780));
    C_miniButtonActionID.add (2);
}

bool XObjectPropertyDisplay::XgetFixedOptions (int id, const juce::StringArray*& names, const juce::Array<int>*& ids)
{
    static const XObjectPropertyTablesFixedList lists[] =
    {
        { 22, &C_fontSizeString, &C_fontSizeID },
        { 71, &C_controlLineThicknessString, &C_controlLineThicknessID },
        { 75, &C_meterNumLEDString, &C_meterNumLEDID },
        { 85, &C_controlPageButtonTypeString, &C_controlPageButtonTypeID },
        { 86, &C_controlDialTypeString, &C_controlDialTypeID },
        { 87, &C_controlMeterTypeString, &C_controlMeterTypeID },
        { 88, &C_controlButtonTypeString, &C_controlButtonTypeID },
        { 89, &C_controlLineTypeString, &C_controlLineTypeID },
        { 96, &C_deviceEthernetIOString, &C_deviceEthernetIOID },
        { 107, &C_device128IOString, &C_device128IOID },
        { 108, &C_device128IOString, &C_device128IOID },
        { 141, &C_3rdPartyTransportString, &C_3rdPartyTransportID },
        { 144, &C_numOfDecimalString, &C_numOfDecimalID },
        { 171, &C_numOfDecimalString, &C_numOfDecimalID },
        { 175, &C_controlAccessTimeoutString, &C_controlAccessTimeoutID },
        { 178, &C_wallControlTypeString, &C_wallControlTypeID },
        { 179, &C_quiloSliderTimeoutString, &C_quiloSliderTimeoutID },
        { 180, &C_firNumOfTapString, &C_firNumOfTapID },
        { 165, &C_masterEnableString, &C_masterEnableID },
        { 166, &C_masterEnableString, &C_masterEnableID },
        { 167, &C_masterEnableString, &C_masterEnableID },
        { 28, &C_miniButtonActionString, &C_miniButtonActionID },
    };

    for (auto& list : lists)
    {
        if (list.id == id)
        {
            names = list.names;
            ids = list.ids;
            return true;
        }
    }

    // The 64-port counting list serves every other fixed port count.
    if ((id >= 97 && id <= 106) || (id >= 109 && id <= 112) || (id >= 187 && id <= 198))
    {
        names = &C_device64IOString;
        ids = &C_device64IOID;
        return true;
    }

    return false;
}

juce::String XObjectPropertyDisplay::XgetTooltip (int id)
{
    if (! juce::isPositiveAndBelow (id, (int) KPROP_COUNT) || C_PropertyTable[id].tooltipRow < 0)
        return {};

    const auto& row = C_PropertyTable[id];
    return XTooltips::XgetGuardedText (row.tooltipRow)
           + juce::String::fromUTF8 (row.tooltipSuffix != nullptr ? row.tooltipSuffix : "");
}

int XObjectPropertyDisplay::XgetRowHeightOfKind (int kind) noexcept
{
    static constexpr int heights[C_kindCount] = { 18, 36, 18, 18, 20, 18, 18, 18, 18, 18, 18, 36, 18, 136, 18, 500 };
    return juce::isPositiveAndBelow (kind, C_kindCount) ? heights[kind] : 0;
}
