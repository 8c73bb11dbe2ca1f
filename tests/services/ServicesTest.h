// The fixture of the services tests: a headless engine with every singleton reset, the shipped
// templates and the generated pictures on the resource path, the UI and services components
// registered, touch input installed (the ad manager switches it), a fresh data folder for the
// event logs, and the record's levels index. Helpers read an event log back and tap a widget
// through the real input path.
#pragma once

#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "SingletonReset.h"

class ServicesTest : public SingletonReset {
protected:
    ServicesTest();
    ~ServicesTest() override;

    /// Every line of a file in the data folder, parsed; none when it does not exist.
    std::vector<nlohmann::json> ReadLog(const std::string& fileName);
    std::string DataPath(const std::string& fileName);
    /// The record's index lists levels 1 to `count`.
    static void SetLevels(int count);
    /// A mouse click at the centre of the named widget (searched in the whole scene); false when
    /// there is no such widget.
    bool ClickWidget(const std::string& name);
    /// Frames for that many seconds.
    void Step(double seconds) { App().Step(seconds); }
};
