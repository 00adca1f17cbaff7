#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Handle.hpp"
#include "engine/scene/Behaviour.hpp"

namespace facility {

class GameObject;
class MainMenuPreferences;
class RandomStream;

namespace ui {
class Dropdown;
class InputField;
class Text;
class Toggle;
} // namespace ui

// The main menu, one behaviour for the 3D menu and the classic one (`menu3d`): it switches the menu's windows,
// takes the choices for a new game, lists the saved games and map files, joins another player's game, switches
// content packs and starts the game scene half a second after the choice. What the game needs travels in the
// hand-over record `mmp`.
class GameStart final : public Behaviour {
    FACILITY_COMPONENT(GameStart)

    // Index 2 is the control shown while a window is open; the others belong to the main screen.
    std::vector<Handle<GameObject>> Buttons;
    // The 3D menu's: 0 new game, 1 list, 2 settings, 3 credits, 4 content packs, 5 two-player join. The classic
    // menu's: 1 new game, 2 list, 3 credits, 4 content packs, 5 two-player join.
    std::vector<Handle<GameObject>> Windows;
    Handle<GameObject> vyrlogo;
    Handle<ui::InputField> mapSeed;
    Handle<ui::InputField> Name;
    Handle<ui::InputField> ip;
    Handle<ui::InputField> port;
    Handle<ui::Dropdown> drop;
    std::vector<Handle<GameObject>> MainMenuRooms;
    Handle<MainMenuPreferences> mmp;
    Handle<ui::Toggle> intro;
    // One list entry, with the children "SaveName", "LoadButton", "DeleteButton" and "ErrorText".
    Handle<GameObject> LoadPanel;
    Handle<GameObject> loadParent;
    std::vector<Handle<GameObject>> listPanels;
    Handle<GameObject> WaitWindow;
    int bundleVersion = 1;
    Handle<GameObject> WC;
    Handle<GameObject> NV;
    Handle<ui::Text> changes;
    Handle<GameObject> noSavesFound;
    // 0 Safe, 1 Euclid, 2 Keter.
    std::vector<Handle<ui::Toggle>> diff;
    Handle<ui::Text> diffDesc;
    Handle<GameObject> mapButton;
    Handle<ui::Text> loadSaveWindow;
    bool menu3d = false;
    // The list window's button that imports the cloud saved games, shown only while the game services are
    // initialised.
    Handle<GameObject> cloudSavesButton;
    // The outside pages: the chat group, the donation page and the maker's apps in the store.
    std::string chatGroupAddress;
    std::string donationAddress;
    std::string storeAddress;

    void VisitFields(FieldVisitor& fields) override;

    void WindowButton(int n);
    void WindowActive(int n);
    void NewGame();
    void NewGameMap();
    void LoadMapButton();
    void LoadMap(const std::string& fileName);
    void Deselect();
    void Safe();
    void Euclid();
    void Keter();
    void checkDiff(int d);
    void New();
    void Connect();
    void LoadSave(const GameObject& entry);
    void Load();
    void LoadScene();
    void Back();
    void SettingsMenu();
    void Credits();
    void Mods();
    void COOPWindow();
    void Achievements();
    void ModsChange(const GameObject& entry);
    void OpenDiscordPage();
    void OpenPatreonPage();
    void OpenGPlay();
    void openUrl(std::string_view address);
    void closeAllNew();
    void Exit();

    // The version check, which no control starts.
    void GetVersion();
    void CheckPrevVersion();
    void WhatChanged();

    // The lists of saved games and map files.
    void LoadGame();
    void DeleteSave(const GameObject& entry);
    void LoadMaps();
    void DeleteMap(const std::string& fileName);
    [[nodiscard]] std::string GetSaveLocation(std::string_view fileName) const;
    void LoadCloudSaves();
    // The cloud import is offered only while the game services are initialised on a platform that keeps cloud
    // saved games.
    [[nodiscard]] bool CloudSavesAvailable() const;

    // The map seed of a seed text: r += r XOR (c >> s) over its UTF-16 code units, in wrapping 32-bit
    // arithmetic, with s counting 0 to 23 and round again. "" gives 0 and "abc" 346.
    static int GetIntFromSeed(std::string_view seed);
    // A seed text for a game typed without one: four to eight letters and digits, or one time in fifteen one
    // of the fixed seed texts.
    static std::string GenerateRandomSeed(RandomStream& random);

protected:
    void Start() override;

private:
    using TextAnswer = void (*)(GameStart& menu, const std::string& text);
    void FetchRepositoryText(std::string_view file, TextAnswer onText);
    void MainScreen();
    void WindowScreen(int k);
    void ShowOnlyWindow(int k);
    void ShowMainButtons(bool shown);
    void ChooseDifficulty(int d, std::string_view descriptionKey);
    void SetMapButton(std::string_view captionKey, void (GameStart::*action)());
    void FreshSeed(bool black);
    void HideRooms();
    void StartLoading();
    void ClearList();
    GameObject& MakeEntry(const std::string& fileName);
    void ImportCloudSave(std::vector<std::string> names, std::size_t next);
};

} // namespace facility
