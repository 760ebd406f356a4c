#pragma once
// Sound output without a sound card: a complete ALSA configuration written by the test, which
// replaces the machine's own (so neither its cards nor its plugins appear), holding PCMs that
// write exactly the bytes played to a file over the "null" PCM.

#include <cstdlib>
#include <fstream>
#include <stdexcept>
#include <string>
#include <vector>

namespace testing_support {

struct TestPcm {
    std::string Name;        // the PCM name, e.g. "testcard"
    std::string Description; // hint description; empty: no hint, so not listed
    std::string File;        // where the played bytes go
    bool Mixer = false;      // also define a control device of the same name
    bool Missing = false;    // a card that is not there: listed, but it cannot be opened
};

inline std::string AlsaPcmText(const TestPcm& pcm) {
    std::string text = "pcm." + pcm.Name + " {\n";
    if (pcm.Missing)
        text += "  type hw\n  card 31\n";
    else
        text += "  type file\n  slave.pcm { type null }\n  file \"" + pcm.File +
                "\"\n  format \"raw\"\n";
    if (!pcm.Description.empty())
        text += "  hint { show on; description \"" + pcm.Description + "\" }\n";
    text += "}\n";
    if (pcm.Mixer)
        text += "ctl." + pcm.Name + " { type hw; card 0 }\n";
    return text;
}

// Writes the configuration to `configFile` and points alsa-lib at it (ALSA_CONFIG_PATH). Call
// before the process's first ALSA call: alsa-lib reads its configuration once. `defaultFile`
// non-empty defines the "default" PCM (the wave mapper) as a file PCM too.
inline void UseAlsaConfig(const std::string& configFile, const std::vector<TestPcm>& pcms,
                          const std::string& defaultFile = "") {
    std::ofstream out(configFile, std::ios::trunc);
    // ALSA's own plug layer by name ("plug:'NAME'"), as the machine's configuration defines it.
    out << "pcm.plug { @args [ SLAVE ] @args.SLAVE { type string } type plug slave.pcm $SLAVE }\n";
    for (const TestPcm& pcm : pcms)
        out << AlsaPcmText(pcm);
    if (!defaultFile.empty())
        out << AlsaPcmText({"!default", "", defaultFile, false});
    if (!out)
        throw std::runtime_error("cannot write " + configFile);
    out.close();
    setenv("ALSA_CONFIG_PATH", configFile.c_str(), 1);
}

} // namespace testing_support
