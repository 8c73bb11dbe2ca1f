/*
 * Takes an adapter down from the SDK side first, then empties its callbacks.
 */
#include "services/BaseAdAdapter.h"

namespace VantorFramework::Ad {

void BaseAdAdapter::Dispose() {
    SubDispose();
    RewardShowEventHandler.Clear();
    RewardCloseEventHandler.Clear();
}

}  // namespace VantorFramework::Ad
