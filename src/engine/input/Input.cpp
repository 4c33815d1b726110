/*
 * Collects mouse, finger, key and text input between frames and publishes it once a frame.
 * HandleEvent, Feed and the Script methods fill the _fed buffers and the queue of scripted frames.
 * BeginFrame, which the frame loop calls in its input phase, plays the waiting samples through
 * Apply into _touches and _samples and swaps in the keys, text and wheel. Positions count from the
 * bottom left, so HandleEvent flips the y that SDL counts from the top.
 */
#include "engine/input/Input.h"

#include "engine/base/Application.h"
#include "engine/base/Exception.h"
#include "engine/base/FrameLoop.h"
#include "engine/base/Strings.h"

#include <SDL_clipboard.h>
#include <SDL_events.h>

#include <algorithm>

namespace kestrel::engine {
namespace {

/// Of the screen's shorter side; several times the distance at which a movement counts as a swipe.
constexpr float SwipeLength = 0.25f;

Vec2 ScreenSize() {
    return PerGame<Application>().ScreenSize;
}

Vec2 SwipeMovement(SwipeDirection direction) {
    const Vec2 size = ScreenSize();
    // Indexed by the value of SwipeDirection, so both must keep the same order. Up is positive y.
    constexpr Vec2 Directions[] = {{-1, 0}, {1, 0}, {0, 1}, {0, -1}};
    // On a screen of 1920 by 1080 this is 270 pixels, a quarter of 1080.
    return Directions[static_cast<int>(direction)] * std::min(size.x, size.y) * SwipeLength;
}

/// The letters go by their place on the keyboard, so that they form the same cluster on every layout.
std::optional<SwipeDirection> SwipeOfKey(int scancode) {
    switch (scancode) {
    case SDL_SCANCODE_LEFT:
    case SDL_SCANCODE_A:
        return SwipeDirection::Left;
    case SDL_SCANCODE_RIGHT:
    case SDL_SCANCODE_D:
        return SwipeDirection::Right;
    case SDL_SCANCODE_UP:
    case SDL_SCANCODE_W:
        return SwipeDirection::Up;
    case SDL_SCANCODE_DOWN:
    case SDL_SCANCODE_S:
        return SwipeDirection::Down;
    default:
        return std::nullopt;
    }
}

} // namespace

Input::Input() {
    _frame = PerGame<FrameLoop>().On(FramePhase::Input, [this] { BeginFrame(); });
    // A finger whose release never arrives would otherwise stay in _touches as held.
    _focus = PerGame<Application>().FocusChanged.Subscribe([this](bool focused) {
        if (!focused) {
            CancelTouches();
        }
    });
}

bool Input::WasKeyPressed(std::string_view name) const {
    return std::ranges::find(_keys, name, &KeyPress::Name) != _keys.end();
}

void Input::BeginTextInput(Vec2 min, Vec2 max) {
    // The area is updated even if text is already being edited, as when the player goes from one
    // field to the next; only the signal is held back.
    _textInputArea = {min, max};
    if (!std::exchange(_textInput, true)) {
        KeyboardChanged.Raise(true);
    }
}

void Input::EndTextInput() {
    if (std::exchange(_textInput, false)) {
        // Text that no frame has published yet is dropped, or a field that opens before the next
        // frame would receive it.
        _fedText.clear();
        KeyboardChanged.Raise(false);
    }
}

void Input::HandleEvent(const SDL_Event& event, float pixelsPerPoint) {
    const auto pixel = [&](int x, int y) {
        // With 2 pixels per point and a screen 1000 pixels high, y = 100 becomes 800.
        return Vec2(static_cast<float>(x) * pixelsPerPoint, ScreenSize().y - static_cast<float>(y) * pixelsPerPoint);
    };
    switch (event.type) {
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP:
        // SDL also reports touches as mouse events under SDL_TOUCH_MOUSEID; they are skipped
        // because the finger events already bring them. Comparing with _mouseDown drops the
        // release of a button whose touch CancelTouches has already ended.
        if (const bool down = event.type == SDL_MOUSEBUTTONDOWN;
            event.button.button == SDL_BUTTON_LEFT && event.button.which != SDL_TOUCH_MOUSEID && down != _mouseDown) {
            _mouseDown = down;
            _mouse = pixel(event.button.x, event.button.y);
            Feed(0, down ? TouchPhase::Began : TouchPhase::Ended, _mouse);
        }
        break;
    case SDL_MOUSEMOTION:
        _mouse = pixel(event.motion.x, event.motion.y);
        if (_mouseDown && event.motion.which != SDL_TOUCH_MOUSEID) {
            Feed(0, TouchPhase::Moved, _mouse);
        }
        break;
    case SDL_MOUSEWHEEL:
        // Adds up, since several wheel events can arrive before the next frame.
        _fedWheel += event.wheel.preciseY;
        break;
    case SDL_FINGERDOWN:
    case SDL_FINGERMOTION:
    case SDL_FINGERUP: {
        const TouchPhase phase = event.type == SDL_FINGERDOWN ? TouchPhase::Began
                                 : event.type == SDL_FINGERUP ? TouchPhase::Ended
                                                              : TouchPhase::Moved;
        // SDL gives finger positions as fractions of the window, from 0 to 1.
        Feed(FingerSlot(event.tfinger.fingerId, phase == TouchPhase::Ended), phase,
             Vec2(event.tfinger.x, 1 - event.tfinger.y) * ScreenSize());
        break;
    }
    case SDL_KEYDOWN:
        // Held keys repeat only while text is edited, where a held Backspace goes on deleting.
        if (event.key.repeat == 0 || _textInput) {
            const Uint16 modifiers = event.key.keysym.mod;
            PressKey({SDL_GetKeyName(event.key.keysym.sym), (modifiers & KMOD_SHIFT) != 0,
                      (modifiers & (KMOD_CTRL | KMOD_GUI)) != 0},
                     event.key.keysym.scancode);
        }
        break;
    case SDL_TEXTINPUT:
        if (_textInput) {
            _fedText += event.text.text;
        }
        break;
    default:
        break;
    }
}

// Maps the device's finger ids to small slot numbers, which serve as FingerId. The finger's own
// slot is sought first, then a free one, then a new one is added. Fingers 71 and 72 get slots 0
// and 1; once 71 is lifted, the next new finger gets 0. Lifting frees the slot but still returns
// its number, so that the last sample reaches the right touch.
int Input::FingerSlot(std::int64_t deviceFinger, bool lifted) {
    auto slot = std::ranges::find(_deviceFingers, std::optional(deviceFinger));
    if (slot == _deviceFingers.end()) {
        slot = std::ranges::find(_deviceFingers, std::optional<std::int64_t>());
    }
    if (slot == _deviceFingers.end()) {
        slot = _deviceFingers.emplace(slot);
    }
    *slot = lifted ? std::nullopt : std::optional(deviceFinger);
    return static_cast<int>(slot - _deviceFingers.begin());
}

void Input::PressKey(KeyPress key, int scancode) {
    _fedKeys.push_back(std::move(key));
    const Vec2 middle = ScreenSize() / 2.0f;
    // The key itself is recorded in any case; only the gesture is left out while text is edited.
    if (_textInput) {
        return;
    }
    if (const auto direction = SwipeOfKey(scancode)) {
        ScriptSwipe(*direction);
    } else if (scancode == SDL_SCANCODE_SPACE) {
        _scriptedFrames.push_back({{.Position = middle}, {.Position = middle, .Phase = TouchPhase::Ended}});
    }
}

int Input::ScriptSwipe(SwipeDirection direction) {
    const Vec2 from = ScreenSize() / 2.0f;
    const Vec2 to = from + SwipeMovement(direction);
    // Beginning and end share one frame, hence the count of 1.
    _scriptedFrames.push_back({{.Position = from, .ReachesControls = false},
                               {.Position = to, .Phase = TouchPhase::Ended, .ReachesControls = false}});
    return 1;
}

int Input::ScriptTap(Vec2 position) {
    return ScriptDrag(position, position, 0);
}

int Input::ScriptDrag(Vec2 from, Vec2 to, int moves) {
    _scriptedFrames.push_back({{.Position = from}});
    // From x = 0 to 80 in 8 moves the samples are at 10, 20 and so on up to 80, and with the first
    // and last sample the drag takes 10 frames. With 0 moves the loop and its division are
    // skipped, which leaves the two frames of a tap.
    for (int move = 1; move <= moves; ++move) {
        const Vec2 position = Lerp(from, to, static_cast<float>(move) / static_cast<float>(moves));
        _scriptedFrames.push_back({{.Position = position, .Phase = TouchPhase::Moved}});
    }
    _scriptedFrames.push_back({{.Position = to, .Phase = TouchPhase::Ended}});
    return moves + 2;
}

int Input::ScriptKey(std::string_view name) {
    const SDL_Scancode scancode = SDL_GetScancodeFromName(std::string(name).c_str());
    if (scancode == SDL_SCANCODE_UNKNOWN) {
        throw ArgumentException(fmt::format("{} is not the name of a key", Strings::Quote(name)));
    }
    // Uses SDL's own spelling of the name, since the look-up ignores case while WasKeyPressed
    // compares exactly.
    PressKey({SDL_GetScancodeName(scancode)}, scancode);
    return 1;
}

int Input::ScriptText(std::string_view text) {
    if (_textInput) {
        _fedText += text;
    }
    // The frame is counted even if no field was there to take the text.
    return 1;
}

void Input::Feed(int fingerId, TouchPhase phase, Vec2 position) {
    _fed.push_back({.FingerId = fingerId, .Position = position, .Phase = phase});
}

void Input::SetClipboardText(const std::string& text) {
    SDL_SetClipboardText(text.c_str());
}

// Only asks for the cancelling; BeginFrame makes the Cancelled samples. A finger that is still on
// the glass has lost its slot, and its further movements are ignored by Apply until a new Began.
void Input::CancelTouches() {
    _mouseDown = false;
    _deviceFingers.clear();
    _cancelRequested = true;
}

void Input::BeginFrame() {
    // Lifted touches stay visible for the frame in which they ended and go at the start of the
    // next.
    std::erase_if(_touches, [](const Touch& touch) { return touch.IsLifted(); });
    for (Touch& touch : _touches) {
        // A finger that gets no sample in this frame then reads as held still.
        touch.Phase = TouchPhase::Stationary;
        touch.Delta = Vec2(0);
    }
    _samples.clear();
    for (const Touch& sample : _fed) {
        Apply(sample);
    }
    _fed.clear();
    // One gesture a frame, so that two keys pressed together both count.
    if (!_scriptedFrames.empty()) {
        for (const Touch& sample : _scriptedFrames.front()) {
            Apply(sample);
        }
        _scriptedFrames.pop_front();
    }
    // Comes after the fed and scripted samples, so that a touch which began in this very frame is
    // cancelled too.
    if (std::exchange(_cancelRequested, false)) {
        for (const Touch& touch : std::vector(_touches)) {
            Apply({.FingerId = touch.FingerId, .Position = touch.Position, .Phase = TouchPhase::Cancelled});
        }
    }
    _firstFingerSamples.clear();
    std::ranges::copy_if(_samples, std::back_inserter(_firstFingerSamples),
                         [](const Touch& sample) { return sample.FingerId == 0; });
    _keys = std::exchange(_fedKeys, {});
    _typed = _textInput ? std::exchange(_fedText, {}) : std::string();
    _fedText.clear();
    _wheel = std::exchange(_fedWheel, 0.0f);
}

// Adds a sample to the frame and brings the finger's entry in _touches up to date. That list holds
// one entry per finger, sorted by FingerId.
void Input::Apply(Touch sample) {
    const auto known = std::ranges::find(_touches, sample.FingerId, &Touch::FingerId);
    const bool down = known != _touches.end() && !known->IsLifted();
    // A key's swipe passes by a held mouse button without lifting it.
    if (down && known->ReachesControls && !sample.ReachesControls) {
        // The swipe shows up in _samples alone, and the entry in _touches remains that of the
        // mouse.
        _samples.push_back(sample);
        return;
    }
    if (sample.Phase != TouchPhase::Began) {
        // A movement or an end without a finger down is ignored, such as the release that follows
        // a cancelled touch.
        if (!down) {
            return;
        }
        // Measured from the previous sample, not the previous frame: after moves of 10 and 5
        // pixels in one frame, _samples has both, and _touches shows 5.
        sample.Delta = sample.Position - known->Position;
    }
    _samples.push_back(sample);
    if (known == _touches.end()) {
        _touches.insert(std::ranges::upper_bound(_touches, sample.FingerId, {}, &Touch::FingerId), sample);
    } else {
        *known = sample;
    }
}

} // namespace kestrel::engine
