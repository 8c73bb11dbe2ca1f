/*
 * Starts and ends each player-data test without a current preference store, and passes
 * configuration text, a generated levels index and singleton resets to the game's own classes.
 */
#include "DataTest.h"

#include "data/ConfigLoader.h"
#include "data/DataModel.h"
#include "engine/PreferenceStore.h"
#include "framework/SingletonRegistry.h"

DataTest::DataTest() { PreferenceStore::CloseCurrent(); }

DataTest::~DataTest() { PreferenceStore::CloseCurrent(); }

void DataTest::BuildConfig(const std::string& json) { ConfigLoader::BuildConfigNodeFromText(GetScene(), json, "test.json"); }

void DataTest::SetLevels(int count) {
    std::string index;
    // For 3 this builds "level_1|level_2|level_3"; the separator goes before each entry but the
    // first.
    for (int level = 1; level <= count; ++level) index += (level > 1 ? "|level_" : "level_") + std::to_string(level);
    DataModel::Instance().OnLevelsIndexLoaded(index);
}

void DataTest::ResetSingletons() {
    VantorFramework::Base::SingletonRegistry::ResetAll();
    App().Frame();
}
