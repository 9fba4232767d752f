/*
 * Parses the input asset, looks up its maps and actions by name, passes the asset to the input
 * system and wires callback interfaces to whole maps. The first constructor only fetches the text
 * and delegates to the second, which does the work. Each view's SetCallbacks supplies a table
 * pairing actions with interface operations, and the shared setCallbacks template uses it both to
 * detach and to attach. The pointers kept here are borrowed: they refer into the asset and end
 * with it in Dispose.
 */
#include "game/player/playeraction1.hpp"

#include "engine/content/AssetService.hpp"
#include "engine/input/InputError.hpp"
#include "engine/input/InputSystem.hpp"
#include "engine/input/JsonReader.hpp"

#include <memory>

namespace tw {

playeraction1::playeraction1(InputSystem& input, const AssetService& assets)
    : playeraction1(input, assetText(assets), kAssetPath) {}

std::string playeraction1::assetText(const AssetService& assets) {
    auto file = assets.resolve(kAssetPath);
    if (!file) throw InputError(std::string(kAssetPath) + ": the input asset is missing from the content");
    return JsonReader::readFile(*file);
}

playeraction1::playeraction1(InputSystem& input, std::string_view assetText, std::string source)
    : input_(input) {
    // Every lookup happens before the input system takes the asset, so a failed one leaves nothing behind.
    std::unique_ptr<InputActionAsset> parsed = InputActionAsset::fromJson(assetText, std::move(source));
    // The true makes a missing map throw, which is why m_Player can be used on the next line
    // without a null test.
    m_Player = parsed->findActionMap("Player", true);
    m_Player_Move = m_Player->findAction("Move", true);
    m_Player_jump = m_Player->findAction("jump", true);
    m_UI = parsed->findActionMap("UI", true);
    m_UI_Navigate = m_UI->findAction("Navigate", true);
    m_UI_Submit = m_UI->findAction("Submit", true);
    m_UI_Cancel = m_UI->findAction("Cancel", true);
    m_UI_Point = m_UI->findAction("Point", true);
    m_UI_Click = m_UI->findAction("Click", true);
    m_UI_ScrollWheel = m_UI->findAction("ScrollWheel", true);
    m_UI_MiddleClick = m_UI->findAction("MiddleClick", true);
    m_UI_RightClick = m_UI->findAction("RightClick", true);
    m_UI_TrackedDevicePosition = m_UI->findAction("TrackedDevicePosition", true);
    m_UI_TrackedDeviceOrientation = m_UI->findAction("TrackedDeviceOrientation", true);
    m_Newactionmap = parsed->findActionMap("New action map", true);
    m_Newactionmap_Newaction = m_Newactionmap->findAction("New action", true);
    // Moving the unique_ptr passes on ownership without relocating the asset, so the map and
    // action pointers taken above stay good.
    asset_ = &input_.addAsset(std::move(parsed));
}

playeraction1::~playeraction1() {
    Dispose();
}

void playeraction1::Dispose() {
    // Makes a second call harmless, as when the destructor runs after an explicit Dispose.
    if (!asset_) return;
    input_.destroyAsset(*asset_);
    asset_ = nullptr;
    // The handlers sat on the destroyed asset's actions, so only the record of who was attached is
    // left to reset.
    m_PlayerActionsCallbackInterface = nullptr;
    m_UIActionsCallbackInterface = nullptr;
    m_NewactionmapActionsCallbackInterface = nullptr;
}

// An index of -1 means not looked up yet. Once a lookup has stored 2, say, later calls go straight
// to entry 2; a negative result throws. The reference points into the asset, so it must not be
// kept past Dispose.
const InputControlScheme& playeraction1::scheme(std::int32_t& cachedIndex, std::string_view name) {
    if (cachedIndex == -1) cachedIndex = asset_->findControlSchemeIndex(name);
    if (cachedIndex < 0)
        throw InputError("no control scheme \"" + std::string(name) + "\" in input asset \"" +
                         asset_->name() + "\"");
    return asset_->controlSchemes()[static_cast<std::size_t>(cachedIndex)];
}

// Handlers hold a plain pointer to the instance, so it must stay alive until it is detached.
// Passing the one already attached removes and adds it again, so it is not called twice; passing
// null only detaches.
template <class Interface, std::size_t N>
void playeraction1::setCallbacks(Interface*& attached, Interface* instance,
                                 const CallbackSlot<Interface> (&slots)[N]) {
    // A handler is known by its interface instance and its place in the map, so exactly the handlers
    // added for `attached` come off again.
    if (attached) {
        for (std::size_t i = 0; i < N; ++i) {
            InputAction& action = *(this->*slots[i].action);
            const HandlerId id{attached, static_cast<int>(i)};
            action.started.remove(id);
            action.performed.remove(id);
            action.canceled.remove(id);
        }
    }
    // Must follow the removal, which needs the old pointer to rebuild the ids.
    attached = instance;
    if (!instance) return;
    for (std::size_t i = 0; i < N; ++i) {
        InputAction& action = *(this->*slots[i].action);
        const HandlerId id{instance, static_cast<int>(i)};
        const auto handler = [instance, operation = slots[i].operation](const CallbackContext& context) {
            (instance->*operation)(context);
        };
        // One handler serves all three phases, so an interface operation has to tell them apart
        // from its context.
        action.started.add(id, handler);
        action.performed.add(id, handler);
        action.canceled.add(id, handler);
    }
}

void playeraction1::PlayerActions::SetCallbacks(IPlayerActions* instance) const {
    // A row's position becomes part of its handler's id: Move is 0 and jump is 1.
    static constexpr CallbackSlot<IPlayerActions> slots[] = {
        {&playeraction1::m_Player_Move, &IPlayerActions::OnMove},
        {&playeraction1::m_Player_jump, &IPlayerActions::OnJump},
    };
    m_Wrapper.setCallbacks(m_Wrapper.m_PlayerActionsCallbackInterface, instance, slots);
}

void playeraction1::UIActions::SetCallbacks(IUIActions* instance) const {
    // Ids run from 0 for Navigate to 9 for TrackedDeviceOrientation; they need only be unique
    // within one instance and action.
    static constexpr CallbackSlot<IUIActions> slots[] = {
        {&playeraction1::m_UI_Navigate, &IUIActions::OnNavigate},
        {&playeraction1::m_UI_Submit, &IUIActions::OnSubmit},
        {&playeraction1::m_UI_Cancel, &IUIActions::OnCancel},
        {&playeraction1::m_UI_Point, &IUIActions::OnPoint},
        {&playeraction1::m_UI_Click, &IUIActions::OnClick},
        {&playeraction1::m_UI_ScrollWheel, &IUIActions::OnScrollWheel},
        {&playeraction1::m_UI_MiddleClick, &IUIActions::OnMiddleClick},
        {&playeraction1::m_UI_RightClick, &IUIActions::OnRightClick},
        {&playeraction1::m_UI_TrackedDevicePosition, &IUIActions::OnTrackedDevicePosition},
        {&playeraction1::m_UI_TrackedDeviceOrientation, &IUIActions::OnTrackedDeviceOrientation},
    };
    m_Wrapper.setCallbacks(m_Wrapper.m_UIActionsCallbackInterface, instance, slots);
}

void playeraction1::NewactionmapActions::SetCallbacks(INewactionmapActions* instance) const {
    static constexpr CallbackSlot<INewactionmapActions> slots[] = {
        {&playeraction1::m_Newactionmap_Newaction, &INewactionmapActions::OnNewaction},
    };
    m_Wrapper.setCallbacks(m_Wrapper.m_NewactionmapActionsCallbackInterface, instance, slots);
}

} // namespace tw
