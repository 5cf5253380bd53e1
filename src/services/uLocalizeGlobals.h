#pragma once
// The one table of every text key of the program with its German default,
// and the window properties that are never dumped. Every key
// registered here needs its English text in data/ravelin_eng.lng
// (tests/services/EnglishLanguageFileTest.cpp checks it).
#include <span>

class TLocalizer;

struct TLocalizeDefault {
    const char *section; // "Default" for program texts
    const char *key;
    const char *text; // UTF-8
};

struct TLocalizeExclusion {
    const char *formClass;
    const char *component;
    const char *property; // empty: the whole component
};

std::span<const TLocalizeDefault> LocalizeDefaults();
std::span<const TLocalizeExclusion> LocalizeExclusions();

// Registers every default and exclusion of the tables.
void RegisterLocalizeGlobals(TLocalizer &localizer);
