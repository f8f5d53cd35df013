// The country codes of the culture model: `XX` (unknown) then 250 two-letter codes in alphabetical
// order, each one more than the previous. The member names are the codes' text forms.
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <string_view>

namespace Nuvik::Localization::Culture {

enum class CountryCode : std::uint16_t {
    XX = 0,
    AD, AE, AF, AG, AI, AL, AM, AO, AQ, AR, AS, AT, AU, AW, AX, AZ, BA, BB, BD, BE, BF, BG, BH, BI, BJ, BL,
    BM, BN, BO, BQ, BR, BS, BT, BV, BW, BY, BZ, CA, CC, CD, CF, CG, CH, CI, CK, CL, CM, CN, CO, CR, CS, CU,
    CV, CW, CX, CY, CZ, DE, DJ, DK, DM, DO, DZ, EC, EE, EG, EH, ER, ES, ET, FI, FJ, FK, FM, FO, FR, GA, GB,
    GD, GE, GF, GG, GH, GI, GL, GM, GN, GP, GQ, GR, GS, GT, GU, GW, GY, HK, HM, HN, HR, HT, HU, ID, IE, IL,
    IM, IN, IO, IQ, IR, IS, IT, JE, JM, JO, JP, KE, KG, KH, KI, KM, KN, KP, KR, KW, KY, KZ, LA, LB, LC, LI,
    LK, LR, LS, LT, LU, LV, LY, MA, MC, MD, ME, MF, MG, MH, MK, ML, MM, MN, MO, MP, MQ, MR, MS, MT, MU, MV,
    MW, MX, MY, MZ, NA, NC, NE, NF, NG, NI, NL, NO, NP, NR, NU, NZ, OM, PA, PE, PF, PG, PH, PK, PL, PM, PN,
    PR, PS, PT, PW, PY, QA, RE, RO, RS, RU, RW, SA, SB, SC, SD, SE, SG, SH, SI, SJ, SK, SL, SM, SN, SO, SR,
    SS, ST, SV, SX, SY, SZ, TC, TD, TF, TG, TH, TJ, TK, TL, TM, TN, TO, TR, TT, TV, TW, TZ, UA, UG, UM, US,
    UY, UZ, VA, VC, VE, VG, VI, VN, VU, WF, WS, YE, YT, ZA, ZM, ZW,
};

// Text forms of every member, indexed by value (XX first).
[[nodiscard]] std::span<const std::string_view> CountryCodeNames();
// The member names for the generic enumeration parser (found by argument-dependent lookup).
inline std::span<const std::string_view> EnumMemberNames(CountryCode) { return CountryCodeNames(); }
// The member name, e.g. "US"; an out-of-range value gives its decimal number.
[[nodiscard]] std::string ToString(CountryCode code);

}  // namespace Nuvik::Localization::Culture
