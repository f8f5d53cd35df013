// Fuzzes the loc file reader: any bytes must open, load every locale, answer lookups and save again, or
// end in a library error; never a crash, an out-of-bounds read or an allocation of a claimed size.
// A file that saved must read back to the same texts.
#include <cstdint>
#include <cstdlib>
#include <exception>
#include <memory>
#include <vector>

#include "localization/data/LocFileUtils.h"

using namespace Nuvik::Localization::Data;

namespace {

// Every locale's (culture, key, text) triples, loading each locale without unloading the previous.
std::vector<std::string> Texts(LocFile& file) {
    std::vector<std::string> texts;
    std::vector<CultureDefinition> cultures;
    file.GetLocaleMap().ForEach([&](const CultureDefinition& c, const auto&) { cultures.push_back(c); });
    for (const CultureDefinition& culture : cultures) {
        file.LoadLocale(culture, false);
        for (const std::string& key : file.GetKeys()) texts.push_back(culture.Name() + "\n" + key + "\n" + file.GetString(key));
        (void)file.GetString("missing key");
    }
    return texts;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    std::vector<std::string> before;
    ByteBuffer saved;
    try {
        auto file = LocFileUtils::ReadFrom(std::make_shared<const ByteBuffer>(data, data + size));
        before = Texts(*file);
        saved = file->ToBytes();
    } catch (const std::exception&) {
        return 0;  // refused with an error: fine
    }
    auto again = LocFileUtils::ReadFrom(std::make_shared<const ByteBuffer>(saved));
    if (Texts(*again) != before) std::abort();  // a saved file must read back as it was
    return 0;
}
