// kavrel_textgen: builds the C++ source of the localised text tables.
//
//   kavrel_textgen <resources/text folder> <output .cpp>
//
// Reads <folder>/<table>/<language>.tsv for the four tables and seven
// languages. A missing language file is an empty column. Each line is
// "<row id>\t<text>\n", rows ascending, with \n, \t and \\ as the only escapes
// inside the text. Anything else is refused with the file and line named, and
// the build stops, so a broken translation never ships as a silent gap.
//
// The output holds every cell as a narrow literal in which each byte outside
// printable ASCII is an octal escape: the compiler's source and execution
// character sets then cannot change a single byte of the UTF-8 text.

#include "../KavrelSourceLiteral.h"

#include <gui/text/XTextTableData.h>

#include <cstdio>
#include <fstream>
#include <iostream>
#include <sstream>
#include <string>
#include <vector>

namespace
{
    struct Table
    {
        const char* folder;     // under the resources folder
        const char* symbol;     // the array the output defines
        int rows;
    };

    const Table tables[] = {
        { "labels",   "C_labelCells",   XTextTableData::C_labelRowCount },
        { "messages", "C_messageCells", XTextTableData::C_messageRowCount },
        { "tooltips", "C_tooltipCells", XTextTableData::C_tooltipRowCount },
        { "colours",  "C_colourCells",  XTextTableData::C_colourRowCount },
    };

    // Column order: the language index of the settings.
    const char* const languages[] = { "en", "zh-Hans", "zh-Hant", "de", "it", "fr", "es" };
    constexpr int languageCount = XTextTableData::C_languageCount;
    static_assert (sizeof (languages) / sizeof (languages[0]) == languageCount);

    struct Failure
    {
        std::string text;
    };

    [[noreturn]] void fail (const std::string& file, int line, const std::string& problem)
    {
        throw Failure { file + (line > 0 ? ":" + std::to_string (line) : std::string()) + ": " + problem };
    }

    bool isValidUTF8 (const std::string& s)
    {
        size_t i = 0;

        while (i < s.size())
        {
            const auto c = (unsigned char) s[i];
            int extra = 0;
            unsigned long value = 0;

            if (c < 0x80)        { ++i; continue; }
            else if (c >= 0xC2 && c <= 0xDF) { extra = 1; value = c & 0x1Fu; }
            else if (c >= 0xE0 && c <= 0xEF) { extra = 2; value = c & 0x0Fu; }
            else if (c >= 0xF0 && c <= 0xF4) { extra = 3; value = c & 0x07u; }
            else return false;

            if (i + (size_t) extra >= s.size())
                return false;

            for (int k = 1; k <= extra; ++k)
            {
                const auto cc = (unsigned char) s[i + (size_t) k];

                if ((cc & 0xC0u) != 0x80u)
                    return false;

                value = (value << 6) | (cc & 0x3Fu);
            }

            // Overlong forms, surrogates and values beyond Unicode.
            if ((extra == 2 && value < 0x800) || (extra == 3 && value < 0x10000)
                || (value >= 0xD800 && value <= 0xDFFF) || value > 0x10FFFF)
                return false;

            i += (size_t) extra + 1;
        }

        return true;
    }

    // Undoes the file's escapes; refuses raw control characters and unknown escapes.
    std::string unescape (const std::string& text, const std::string& file, int line)
    {
        std::string out;

        for (size_t i = 0; i < text.size(); ++i)
        {
            const char c = text[i];

            if (c == '\\')
            {
                if (i + 1 >= text.size())
                    fail (file, line, "backslash at the end of the text (write \\\\ for a backslash)");

                const char e = text[++i];

                if (e == 'n')       out += '\n';
                else if (e == 't')  out += '\t';
                else if (e == '\\') out += '\\';
                else fail (file, line, std::string ("unknown escape \\") + e + " (only \\n, \\t and \\\\ are allowed)");
            }
            else if ((unsigned char) c < 0x20 || c == 0x7F)
            {
                fail (file, line, c == '\r' ? "carriage return in the line (the file must use LF line ends)"
                                            : c == '\t' ? "second tab in the line (write \\t for a tab in the text)"
                                                        : "raw control character in the text");
            }
            else
            {
                out += c;
            }
        }

        return out;
    }

    // Reads one language column into cells (one per row, empty where the file has no line).
    void readColumn (const std::string& path, int rows, std::vector<std::string>& cells)
    {
        std::ifstream in (path, std::ios::binary);

        if (! in)
            return;     // no translation yet: the lookup shows English

        std::ostringstream buffer;
        buffer << in.rdbuf();
        const std::string content = buffer.str();

        if (content.size() >= 3 && (unsigned char) content[0] == 0xEF
            && (unsigned char) content[1] == 0xBB && (unsigned char) content[2] == 0xBF)
            fail (path, 1, "byte order mark (the file must be UTF-8 without one)");

        if (! content.empty() && content.back() != '\n')
            fail (path, 0, "the last line does not end with a line feed");

        int lineNumber = 0;
        long previousRow = -1;
        size_t start = 0;

        while (start < content.size())
        {
            const size_t end = content.find ('\n', start);
            const std::string line = content.substr (start, end - start);
            start = end + 1;
            ++lineNumber;

            if (! isValidUTF8 (line))
                fail (path, lineNumber, "not valid UTF-8");

            const size_t tab = line.find ('\t');

            if (tab == std::string::npos)
                fail (path, lineNumber, "no tab between row id and text");

            const std::string id = line.substr (0, tab);

            if (id.empty() || id.size() > 6 || id.find_first_not_of ("0123456789") != std::string::npos)
                fail (path, lineNumber, "row id \"" + id + "\" is not a decimal number");

            const long row = std::stol (id);

            if (row >= rows)
                fail (path, lineNumber, "row id " + id + " is out of range (0 to " + std::to_string (rows - 1) + ")");

            if (row == previousRow)
                fail (path, lineNumber, "row " + id + " appears twice");

            if (row < previousRow)
                fail (path, lineNumber, "row " + id + " follows row " + std::to_string (previousRow) + " (rows must ascend)");

            previousRow = row;

            const std::string text = unescape (line.substr (tab + 1), path, lineNumber);

            if (text.empty())
                fail (path, lineNumber, "empty text (an empty cell has no line)");

            cells[(size_t) row] = text;
        }
    }

    void appendLiteral (std::string& out, const std::string& text)
    {
        out += '"';

        for (const char ch : text)
            appendLiteralByte (out, (unsigned char) ch);

        out += '"';
    }

    std::string generate (const std::string& folder)
    {
        std::string out;
        out += "// Generated by kavrel_textgen from resources/text. Edit the .tsv files, not this file.\n";
        out += "#include <gui/text/XTextTableData.h>\n\n";

        for (const auto& table : tables)
        {
            std::vector<std::vector<std::string>> columns (languageCount, std::vector<std::string> ((size_t) table.rows));

            for (int c = 0; c < languageCount; ++c)
                readColumn (folder + "/" + table.folder + "/" + languages[c] + ".tsv", table.rows, columns[(size_t) c]);

            out += "const char* const XTextTableData::";
            out += table.symbol;
            out += "[] =\n{\n";

            for (int r = 0; r < table.rows; ++r)
            {
                out += "    /* " + std::to_string (r) + " */";

                for (int c = 0; c < languageCount; ++c)
                {
                    const auto& text = columns[(size_t) c][(size_t) r];
                    out += ' ';

                    if (text.empty())
                        out += "nullptr";
                    else
                        appendLiteral (out, text);

                    out += ',';
                }

                out += '\n';
            }

            out += "};\n\n";
        }

        return out;
    }
}

int main (int argc, char** argv)
{
    if (argc != 3)
    {
        std::cerr << "usage: kavrel_textgen <resources/text folder> <output .cpp>\n";
        return 2;
    }

    try
    {
        const std::string source = generate (argv[1]);

        std::ofstream out (argv[2], std::ios::binary | std::ios::trunc);
        out << source;

        if (! out.flush())
        {
            std::cerr << "kavrel_textgen: cannot write " << argv[2] << "\n";
            return 1;
        }
    }
    catch (const Failure& f)
    {
        std::cerr << "kavrel_textgen: error: " << f.text << "\n";
        std::remove (argv[2]);
        return 1;
    }

    return 0;
}
