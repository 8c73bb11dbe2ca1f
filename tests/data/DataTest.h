// The fixture of the player-data tests: a fresh engine, every singleton reset, and a fresh
// preference store in memory before and after each test. Helpers build the configuration
// components the way the start scene does, and give the record a levels index.
#pragma once

#include <string>

#include "SingletonReset.h"

class DataTest : public SingletonReset {
protected:
    DataTest();
    ~DataTest() override;

    /// Builds the configuration node from this JSON text, as ConfigLoader does for the shipped file.
    void BuildConfig(const std::string& json = "{}");
    /// The record's index lists levels 1 to `count`.
    static void SetLevels(int count);
    /// Resets every singleton and lets the frame sweep destroyed components, as a new run starts.
    void ResetSingletons();
};
