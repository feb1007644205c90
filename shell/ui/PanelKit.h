#pragma once
// Builders for panel templates, so that every panel has the same look: a root
// canvas with its dimming layer, a rounded sheet with a shadow and a title,
// filled primary and outlined secondary buttons wired to the panel's OnClick
// index, on/off switches and labels that fill themselves from the language files.
#include <string>

#include "engine/core/Math.h"
#include "engine/ui/Text.h"

namespace engine {
class Node;
class World;
class Image;
class Button;
}  // namespace engine

namespace shell {

class PanelComponent;

enum class ButtonKind { Primary, Secondary, Gold, Plain };

namespace kit {

// A panel canvas: a root object with a canvas scaler (720 x 1280 reference)
// and a canvas drawn above the table, a dimming layer "UIMask" that swallows
// touches, and the stretching container "Fit" that holds the sheet.
engine::Node* PanelRoot(engine::World& world, const std::string& name, float dimAlpha = 0.55f);
engine::Node* Fit(engine::Node* root);

// A rounded sheet of `size` at `pos` (anchored to the centre) with a shadow.
engine::Node* Sheet(engine::Node* parent, engine::Vec2 size, engine::Vec2 pos = {}, const std::string& name = "Sheet");
// The colour of a sheet's body.
void SetSheetColor(engine::Node* sheet, engine::Color color);
// Gives a sheet a new size (its shadow follows).
void ResizeSheet(engine::Node* sheet, engine::Vec2 size);
// A rounded plain box (a group inside a sheet).
engine::Image* Box(engine::Node* parent, const std::string& name, engine::Vec2 pos, engine::Vec2 size,
                   engine::Color color);

// A label; with a key it is a LanguageText of file `file` (fallback `text`).
engine::Text* Label(engine::Node* parent, const std::string& name, engine::Vec2 pos, engine::Vec2 size, int fontSize,
                    engine::Color color, const std::string& key, const std::string& text = "",
                    engine::TextAnchor align = engine::TextAnchor::MiddleCenter, bool wrap = false,
                    const std::string& file = "UI");
// Room a title leaves on each side: the close button's 72 units, 16 from the
// sheet's edge, and a gap of 8.
inline constexpr float kTitleSideRoom = 96;
// The sheet's title, across its top.
engine::Text* Title(engine::Node* sheet, const std::string& key, float fromTop = 58);

// A button that calls panel->OnClick(index) when clicked.
engine::Node* Button(PanelComponent* panel, engine::Node* parent, const std::string& name, engine::Vec2 pos,
                     engine::Vec2 size, ButtonKind kind, const std::string& key, int index,
                     const std::string& fallback = "");
// The round close button in a sheet's upper-right corner.
engine::Node* CloseButton(PanelComponent* panel, engine::Node* sheet, int index);
// An on/off switch (sprites "btn_on"/"btn_off" of the "Setting" directory).
engine::Node* Switch(PanelComponent* panel, engine::Node* parent, const std::string& name, engine::Vec2 pos, int index);
// Wires an existing node with a Button to panel->OnClick(index).
void Wire(PanelComponent* panel, engine::Node* buttonNode, int index);

// A sprite of a registered directory ("Setting", "GameScreen", ...), or null.
engine::Image* Picture(engine::Node* parent, const std::string& name, engine::Vec2 pos, engine::Vec2 size,
                       const std::string& directory, const std::string& picture);

}  // namespace kit
}  // namespace shell
