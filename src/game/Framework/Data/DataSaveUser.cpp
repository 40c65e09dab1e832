#include "game/Framework/Data/DataSaveUser.h"

#include "game/_Game/Scripts/Data/JsonRead.h"

namespace game {

void to_json(nlohmann::ordered_json& j, const DataSaveUser& v) {
    using J = nlohmann::ordered_json;
    j = J::object();
    j["isNoAd"] = v.isNoAd;
    // startTime is deliberately absent: only its text copy is part of the stored format.
    j["startTimeString"] = v.startTimeString;
    j["isVibrationOn"] = v.isVibrationOn;
    j["isMusicOn"] = v.isMusicOn;
    j["isSoundOn"] = v.isSoundOn;
    j["SelectedPenId"] = v.SelectedPenId;
    j["PenProcessingId"] = v.PenProcessingId;
    j["PenProgressPercent"] = v.PenProgressPercent;
    j["PictureProgressPercent"] = v.PictureProgressPercent;
    j["PictureProgressingId"] = v.PictureProgressingId;
    j["IsNotificationNewPenOn"] = v.IsNotificationNewPenOn;
    j["IsNotificationNewPictureOn"] = v.IsNotificationNewPictureOn;
    j["ListPenUnlocked"] = v.ListPenUnlocked;
    J items = J::array();
    for (const CollectionItem& c : v.ListCollectionItems) items.push_back(c);
    j["ListCollectionItems"] = std::move(items);
    J pictures = J::array();
    for (const PaintingPicture& p : v.ListPaintingPictureUnlock) pictures.push_back(p);
    j["ListPaintingPictureUnlock"] = std::move(pictures);
}

void from_json(const nlohmann::ordered_json& j, DataSaveUser& v) {
    json_read::Member(j, "isNoAd", v.isNoAd);
    json_read::Member(j, "startTimeString", v.startTimeString);
    json_read::Member(j, "isVibrationOn", v.isVibrationOn);
    json_read::Member(j, "isMusicOn", v.isMusicOn);
    json_read::Member(j, "isSoundOn", v.isSoundOn);
    json_read::Member(j, "SelectedPenId", v.SelectedPenId);
    json_read::Member(j, "PenProcessingId", v.PenProcessingId);
    json_read::Member(j, "PenProgressPercent", v.PenProgressPercent);
    json_read::Member(j, "PictureProgressPercent", v.PictureProgressPercent);
    json_read::Member(j, "PictureProgressingId", v.PictureProgressingId);
    json_read::Member(j, "IsNotificationNewPenOn", v.IsNotificationNewPenOn);
    json_read::Member(j, "IsNotificationNewPictureOn", v.IsNotificationNewPictureOn);
    json_read::Member(j, "ListPenUnlocked", v.ListPenUnlocked);
    json_read::Member(j, "ListCollectionItems", v.ListCollectionItems);
    json_read::Member(j, "ListPaintingPictureUnlock", v.ListPaintingPictureUnlock);
}

}  // namespace game
