// The language codes of the culture model: `und` (undetermined) then 124 languages in alphabetical
// order, each one more than the previous. The member names are the codes' text forms; `or_` is spelled
// with a trailing underscore because `or` is reserved in C++, its text form stays "or".
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <string_view>

namespace Nuvik::Localization::Culture {

enum class LanguageCode : std::uint16_t {
    und = 0,
    af, am, ar, arn, as, az, ba, be, bg, bn, bo, br, bs, ca, co, cs, cy, da, de, dsb, dv, el, en, es, et,
    eu, fa, fi, fil, fo, fr, fy, ga, gd, gl, gsw, gu, ha, he, hi, hr, hsb, hu, hy, id, ig, ii, is, it, iu,
    ja, ka, kk, kl, km, kn, ko, kok, ky, lb, lo, lt, lv, mi, mk, ml, mn, moh, mr, ms, mt, nb, ne, nl, nn,
    nso, oc, or_, pa, pl, prs, ps, pt, qut, rm, ro, ru, rw, sa, sah, se, si, sk, sl, sma, smj, smn, sms,
    sq, sr, sv, sw, syr, ta, te, tg, th, tk, tn, tr, tt, tzm, ug, uk, ur, uz, vi, wo, xh, yo, zh, zh_HANS,
    zh_HANT, zu,
};

// Text forms of every member, indexed by value (und first).
[[nodiscard]] std::span<const std::string_view> LanguageCodeNames();
// The member names for the generic enumeration parser (found by argument-dependent lookup).
inline std::span<const std::string_view> EnumMemberNames(LanguageCode) { return LanguageCodeNames(); }
// The member name, e.g. "en", "zh_HANS"; an out-of-range value gives its decimal number.
[[nodiscard]] std::string ToString(LanguageCode code);

}  // namespace Nuvik::Localization::Culture
