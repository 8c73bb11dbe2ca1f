// The one point every text shown to the player passes through. The game ships in one language:
// each text comes back as it was given, and the miss is logged so a translation table could be
// filled from the log.
#pragma once

#include <string>

#include "framework/Singleton.h"

class LanguageModel : public VantorFramework::Base::Singleton<LanguageModel> {
public:
    /// `str` itself (placeholders intact), after the warning "No Translate : " + str.
    std::string GetString(const std::string& str) const;
};
