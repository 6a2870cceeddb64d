/*
 * Measures how fast XXMLReader parses and checks a large XML text, with juce::XmlDocument on the
 * same input as the yardstick. One generated document feeds every benchmark, either directly as
 * text or through a temporary file written from it. Both are made on first use and kept for the
 * whole process, so the benchmarks can run in any order or alone. Each reports its throughput
 * against the size of that same text, which makes the rates comparable.
 */
#include <base/settings/XXMLReader.h>

#include <benchmark/benchmark.h>

#include <cstring>

namespace
{
    /** A project-like document of about 4 MB: nested elements with many
        attributes, entities, character references, text and non-ASCII names,
        the mix the files of this system hold. */
    const juce::String& largeDocument()
    {
        static const juce::String text = []
        {
            juce::MemoryOutputStream out;
            out << "<?xml version=\"1.0\" encoding=\"utf-8\" ?>\n<KAVREL>\n"
                   "  <KAVREL_HEADER XML_TYPE=\"4\" XML_CONSOLE_APP=\"PelmorConsole\" XML_APP_VERSION=\"4.9.0.1\" XML_OEM_ID=\"0\"></KAVREL_HEADER>\n"
                   "<PROJECT NAME=\"Benchmark &amp; Co\">\n";

            // The size is tested only between devices, so the text ends a little past 4,194,304
            // bytes and every DEVICE element is closed.
            for (int device = 0; out.getDataSize() < 4 * 1024 * 1024; ++device)
            {
                // The hex escape ends at the h because h is no hex digit; a letter from a to f
                // there would be taken into the escape.
                out << "<DEVICE ID=\"" << device << "\" NAME=\"B\xc3\xbchne " << device
                    << "\" IP=\"192.168.1." << (device % 250) << "\" MODEL=\"X-300 &quot;Pro&quot;\">\n";

                // VALUE runs from -40 for parameter 0 to 37 for parameter 11, in steps of 7.
                for (int parameter = 0; parameter < 12; ++parameter)
                    out << "  <DSP_PARAM DESC_NAME=\"Gain " << parameter << "\" DSP_MIN=\"-80\" DSP_MAX=\"12\" VALUE=\""
                        << (parameter * 7 - 40) << "\" UNIT=\"dB\" NOTE=\"line&#10;two\"></DSP_PARAM>\n";

                out << "  <NOTE>Installed in room " << device << " \xe2\x80\x94 checked &lt;ok&gt;</NOTE>\n</DEVICE>\n";
            }

            out << "</PROJECT>\n</KAVREL>";
            return out.toUTF8();
        }();

        return text;
    }

    const juce::File& largeFile()
    {
        static const juce::File file = []
        {
            // The fixed name lets a later run replace the content instead of leaving another file
            // behind.
            auto f = juce::File::getSpecialLocation (juce::File::tempDirectory).getChildFile ("KavrelXMLReaderBenchmark.xml");
            f.replaceWithText (largeDocument());
            return f;
        }();

        return file;
    }

    void xmlReaderBenchmarkSetBytes (benchmark::State& state)
    {
        // Called after the loop, when the iteration count is final. The 64-bit product matters:
        // 1000 passes over 4 MB already exceed 32 bits.
        state.SetBytesProcessed ((int64_t) state.iterations() * (int64_t) largeDocument().getNumBytesAsUTF8());
    }

    void BM_BareParseOfAFile (benchmark::State& state)
    {
        // A new XmlDocument per pass makes each one read and parse the file again; freeing the
        // returned tree is timed too.
        for (auto _ : state)
            benchmark::DoNotOptimize (juce::XmlDocument (largeFile()).getDocumentElement());

        xmlReaderBenchmarkSetBytes (state);
    }

    void BM_CheckedParseOfAFile (benchmark::State& state)
    {
        for (auto _ : state)
            benchmark::DoNotOptimize (XXMLReader::XparseFile (largeFile()));

        xmlReaderBenchmarkSetBytes (state);
    }

    void BM_BareParseOfAText (benchmark::State& state)
    {
        for (auto _ : state)
            benchmark::DoNotOptimize (juce::XmlDocument (largeDocument()).getDocumentElement());

        xmlReaderBenchmarkSetBytes (state);
    }

    void BM_CheckedParseOfAText (benchmark::State& state)
    {
        for (auto _ : state)
            benchmark::DoNotOptimize (XXMLReader::XparseText (largeDocument(), "benchmark"));

        xmlReaderBenchmarkSetBytes (state);
    }

    void BM_CheckAlone (benchmark::State& state)
    {
        // The pointer stays valid because the string is static. Taking it and its length before
        // the loop leaves only the check in the measured time.
        const auto* text = largeDocument().toRawUTF8();
        const auto size = std::strlen (text);

        for (auto _ : state)
            benchmark::DoNotOptimize (XXMLReader::XcheckData (text, size));

        xmlReaderBenchmarkSetBytes (state);
    }
}

BENCHMARK (BM_BareParseOfAFile)->Unit (benchmark::kMillisecond);
BENCHMARK (BM_CheckedParseOfAFile)->Unit (benchmark::kMillisecond);
BENCHMARK (BM_BareParseOfAText)->Unit (benchmark::kMillisecond);
BENCHMARK (BM_CheckedParseOfAText)->Unit (benchmark::kMillisecond);
BENCHMARK (BM_CheckAlone)->Unit (benchmark::kMillisecond);
