/*
 * Hands each text back untranslated and logs a warning naming it.
 */
#include "data/LanguageModel.h"

#include "engine/Log.h"

std::string LanguageModel::GetString(const std::string& str) const {
    Log::Warning("No Translate : " + str);
    return str;
}
