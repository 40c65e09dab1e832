#pragma once
// DataAccessibility: the help switches of the settings popup (left-handed layout, colour
// symbols, zoom while colouring), stored under their own key "DataAccessibility" so the older
// blocks keep their stored format. A first run stores nothing: with every switch off the preference
// store holds exactly what it held before the switches existed. A Set* stores the block at once and
// then raises OnChanged, so the screens that show a switch's effect follow it while shown.
// Lifetime: a component of the home scene, listed in DataManager::gameDatasList.
#include "engine/core/Event.h"
#include "game/Framework/Data/AccessibilitySave.h"
#include "game/Framework/Data/GameData.h"

namespace game {

class DataAccessibility : public GameData {
  public:
    const AccessibilitySave& DataSave() const { return dataSave; }

    void NewData() override;
    void SaveData() override;
    void LoadData() override;

    bool IsLeftHanded() const { return dataSave.isLeftHanded; }
    void SetLeftHanded(bool isOn);
    bool HasColorSymbols() const { return dataSave.isColorSymbols; }
    void SetColorSymbols(bool isOn);
    bool HasZoom() const { return dataSave.isZoom; }
    void SetZoom(bool isOn);

    // The block of the running home scene, or nullptr (tests, other scenes).
    static DataAccessibility* Current();
    // The switches in force: the live block's, else all off.
    static AccessibilitySave Settings();

    engine::Event<> OnChanged;

  private:
    AccessibilitySave dataSave;
};

}  // namespace game
