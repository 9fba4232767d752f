#pragma once

#include "engine/input/CallbackContext.hpp"
#include "engine/input/InputAction.hpp"
#include "engine/input/InputActionAsset.hpp"
#include "engine/input/InputActionMap.hpp"
#include "engine/input/InputBindingMask.hpp"
#include "engine/input/InputControlScheme.hpp"

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace tw {

class AssetService;
class InputSystem;

/// The ball's input wrapper: the game's input asset (content/input/playeraction1.inputactions.json, read
/// when the wrapper is made, so another content folder can change the bindings) with typed access to its maps
/// "Player", "UI" and "New action map", callback interfaces for whole maps, and its control schemes.
///
/// Each instance parses the asset once and hands it to the input system, which feeds it until Dispose()
/// (or destruction). The input system must outlive the wrapper. After Dispose() only destruction is valid.
class playeraction1 {
public:
    struct IPlayerActions {
        virtual ~IPlayerActions() = default;
        virtual void OnMove(const CallbackContext& context) = 0;
        virtual void OnJump(const CallbackContext& context) = 0;
    };

    struct IUIActions {
        virtual ~IUIActions() = default;
        virtual void OnNavigate(const CallbackContext& context) = 0;
        virtual void OnSubmit(const CallbackContext& context) = 0;
        virtual void OnCancel(const CallbackContext& context) = 0;
        virtual void OnPoint(const CallbackContext& context) = 0;
        virtual void OnClick(const CallbackContext& context) = 0;
        virtual void OnScrollWheel(const CallbackContext& context) = 0;
        virtual void OnMiddleClick(const CallbackContext& context) = 0;
        virtual void OnRightClick(const CallbackContext& context) = 0;
        virtual void OnTrackedDevicePosition(const CallbackContext& context) = 0;
        virtual void OnTrackedDeviceOrientation(const CallbackContext& context) = 0;
    };

    struct INewactionmapActions {
        virtual ~INewactionmapActions() = default;
        virtual void OnNewaction(const CallbackContext& context) = 0;
    };

    /// Typed view of the map "Player".
    struct PlayerActions {
        explicit PlayerActions(playeraction1& wrapper) : m_Wrapper(wrapper) {}
        InputAction& Move() const { return *m_Wrapper.m_Player_Move; }
        InputAction& jump() const { return *m_Wrapper.m_Player_jump; }
        InputActionMap& Get() const { return *m_Wrapper.m_Player; }
        operator InputActionMap&() const { return Get(); }
        void Enable() const { Get().enable(); }
        void Disable() const { Get().disable(); }
        bool enabled() const { return Get().enabled(); }
        /// Detaches the interface attached now (if any), then attaches `instance` (if not null).
        void SetCallbacks(IPlayerActions* instance) const;

        playeraction1& m_Wrapper;
    };

    /// Typed view of the map "UI".
    struct UIActions {
        explicit UIActions(playeraction1& wrapper) : m_Wrapper(wrapper) {}
        InputAction& Navigate() const { return *m_Wrapper.m_UI_Navigate; }
        InputAction& Submit() const { return *m_Wrapper.m_UI_Submit; }
        InputAction& Cancel() const { return *m_Wrapper.m_UI_Cancel; }
        InputAction& Point() const { return *m_Wrapper.m_UI_Point; }
        InputAction& Click() const { return *m_Wrapper.m_UI_Click; }
        InputAction& ScrollWheel() const { return *m_Wrapper.m_UI_ScrollWheel; }
        InputAction& MiddleClick() const { return *m_Wrapper.m_UI_MiddleClick; }
        InputAction& RightClick() const { return *m_Wrapper.m_UI_RightClick; }
        InputAction& TrackedDevicePosition() const { return *m_Wrapper.m_UI_TrackedDevicePosition; }
        InputAction& TrackedDeviceOrientation() const { return *m_Wrapper.m_UI_TrackedDeviceOrientation; }
        InputActionMap& Get() const { return *m_Wrapper.m_UI; }
        operator InputActionMap&() const { return Get(); }
        void Enable() const { Get().enable(); }
        void Disable() const { Get().disable(); }
        bool enabled() const { return Get().enabled(); }
        void SetCallbacks(IUIActions* instance) const;

        playeraction1& m_Wrapper;
    };

    /// Typed view of the map "New action map".
    struct NewactionmapActions {
        explicit NewactionmapActions(playeraction1& wrapper) : m_Wrapper(wrapper) {}
        InputAction& Newaction() const { return *m_Wrapper.m_Newactionmap_Newaction; }
        InputActionMap& Get() const { return *m_Wrapper.m_Newactionmap; }
        operator InputActionMap&() const { return Get(); }
        void Enable() const { Get().enable(); }
        void Disable() const { Get().disable(); }
        bool enabled() const { return Get().enabled(); }
        void SetCallbacks(INewactionmapActions* instance) const;

        playeraction1& m_Wrapper;
    };

    /// The asset's path in the content folder.
    static constexpr const char* kAssetPath = "input/playeraction1.inputactions.json";

    /// Reads and parses the content's asset and attaches it to `input`; maps start disabled. A missing
    /// or bad asset is an InputError naming the file.
    playeraction1(InputSystem& input, const AssetService& assets);
    /// The same over other asset text; a missing map or action is an InputError, like a bad asset.
    playeraction1(InputSystem& input, std::string_view assetText, std::string source);
    ~playeraction1();
    playeraction1(const playeraction1&) = delete;
    playeraction1& operator=(const playeraction1&) = delete;

    /// The content's asset text; throws InputError when the file is missing or unreadable.
    static std::string assetText(const AssetService& assets);

    /// Destroys the asset.
    void Dispose();

    InputActionAsset& asset() const { return *asset_; }
    const std::optional<InputBindingMask>& bindingMask() const { return asset_->bindingMask(); }
    void bindingMask(std::optional<InputBindingMask> mask) { asset_->setBindingMask(std::move(mask)); }
    const std::optional<std::vector<std::string>>& devices() const { return asset_->devices(); }
    void devices(std::optional<std::vector<std::string>> devices) { asset_->setDevices(std::move(devices)); }
    const std::vector<InputControlScheme>& controlSchemes() const { return asset_->controlSchemes(); }
    std::span<const InputBinding> bindings() const { return asset_->bindings(); }

    bool Contains(const InputAction& action) const { return asset_->contains(action); }
    /// Every action, map by map.
    const std::vector<InputAction*>& GetEnumerator() const { return asset_->actions(); }
    auto begin() const { return GetEnumerator().begin(); }
    auto end() const { return GetEnumerator().end(); }
    void Enable() { asset_->enable(); }
    void Disable() { asset_->disable(); }
    InputAction* FindAction(std::string_view actionNameOrId, bool throwIfNotFound = false) const {
        return asset_->findAction(actionNameOrId, throwIfNotFound);
    }
    BindingMatch FindBinding(const InputBindingMask& mask) const { return asset_->findBinding(mask); }

    PlayerActions Player() { return PlayerActions(*this); }
    UIActions UI() { return UIActions(*this); }
    NewactionmapActions Newactionmap() { return NewactionmapActions(*this); }

    /// Each looks its scheme up by name on first use and keeps the index.
    const InputControlScheme& KeyboardMouseScheme() {
        return scheme(m_KeyboardMouseSchemeIndex, "Keyboard&Mouse");
    }
    const InputControlScheme& GamepadScheme() { return scheme(m_GamepadSchemeIndex, "Gamepad"); }
    const InputControlScheme& TouchScheme() { return scheme(m_TouchSchemeIndex, "Touch"); }
    const InputControlScheme& JoystickScheme() { return scheme(m_JoystickSchemeIndex, "Joystick"); }
    const InputControlScheme& XRScheme() { return scheme(m_XRSchemeIndex, "XR"); }

private:
    /// One action of a map with the interface operation that handles it.
    template <class Interface> struct CallbackSlot {
        InputAction* playeraction1::*action;
        void (Interface::*operation)(const CallbackContext&);
    };

    template <class Interface, std::size_t N>
    void setCallbacks(Interface*& attached, Interface* instance, const CallbackSlot<Interface> (&slots)[N]);
    const InputControlScheme& scheme(std::int32_t& cachedIndex, std::string_view name);

    InputSystem& input_;
    InputActionAsset* asset_ = nullptr;
    InputActionMap* m_Player = nullptr;
    IPlayerActions* m_PlayerActionsCallbackInterface = nullptr;
    InputAction* m_Player_Move = nullptr;
    InputAction* m_Player_jump = nullptr;
    InputActionMap* m_UI = nullptr;
    IUIActions* m_UIActionsCallbackInterface = nullptr;
    InputAction* m_UI_Navigate = nullptr;
    InputAction* m_UI_Submit = nullptr;
    InputAction* m_UI_Cancel = nullptr;
    InputAction* m_UI_Point = nullptr;
    InputAction* m_UI_Click = nullptr;
    InputAction* m_UI_ScrollWheel = nullptr;
    InputAction* m_UI_MiddleClick = nullptr;
    InputAction* m_UI_RightClick = nullptr;
    InputAction* m_UI_TrackedDevicePosition = nullptr;
    InputAction* m_UI_TrackedDeviceOrientation = nullptr;
    InputActionMap* m_Newactionmap = nullptr;
    INewactionmapActions* m_NewactionmapActionsCallbackInterface = nullptr;
    InputAction* m_Newactionmap_Newaction = nullptr;
    std::int32_t m_KeyboardMouseSchemeIndex = -1;
    std::int32_t m_GamepadSchemeIndex = -1;
    std::int32_t m_TouchSchemeIndex = -1;
    std::int32_t m_JoystickSchemeIndex = -1;
    std::int32_t m_XRSchemeIndex = -1;
};

} // namespace tw
