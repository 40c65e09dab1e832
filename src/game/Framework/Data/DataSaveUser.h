#pragma once
// Payload of the "DataUser" block. Member order is the stored JSON order; do not reorder.
// `startTime` is never stored (only its text copy is): after a restart it is the default.
#include <chrono>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "game/Framework/Data/CollectionItem.h"
#include "game/Framework/Data/PaintingPicture.h"

namespace game {

struct DataSaveUser {
    bool isNoAd = false;
    std::chrono::system_clock::time_point startTime{};
    std::string startTimeString;
    bool isVibrationOn = false;
    bool isMusicOn = false;
    bool isSoundOn = false;
    int SelectedPenId = 0;
    int PenProcessingId = 0;
    int PenProgressPercent = 0;
    int PictureProgressPercent = 0;
    int PictureProgressingId = 0;
    bool IsNotificationNewPenOn = false;
    bool IsNotificationNewPictureOn = false;
    std::vector<int> ListPenUnlocked;
    std::vector<CollectionItem> ListCollectionItems;
    std::vector<PaintingPicture> ListPaintingPictureUnlock;
};

void to_json(nlohmann::ordered_json& j, const DataSaveUser& v);
void from_json(const nlohmann::ordered_json& j, DataSaveUser& v);

}  // namespace game
