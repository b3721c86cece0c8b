// The look the small windows share: fixed size with a title bar but no
// minimise, zoom or close button, centred on the screen or on their owner,
// and links that turn orange while the mouse button is held down on them.
#pragma once

#include <QColor>
#include <functional>

class QLabel;
class QWidget;
class ClickLabel;

// Fixed at the window's current size, title bar only.
void SetFixedFrame(QWidget* window);
void CentreOnScreen(QWidget* window);
// Centres on the owner (the parent widget's window); on the screen without one.
void CentreOnOwner(QWidget* window);

inline const QColor kLinkColour{0x00, 0x00, 0x8B};      // dark blue, at rest
inline const QColor kLinkDownColour{0xFF, 0xA5, 0x00};  // orange, button held down
void SetLinkColour(QLabel* link, const QColor& colour);
QColor LinkColour(const QLabel* link);

// Wires a link text and its picture: pressing either turns the link orange,
// releasing it turns it dark blue again, a click turns it dark blue and runs open.
void InstallLink(ClickLabel* link, ClickLabel* picture, const std::function<void()>& open);

// Escape does not close a window that is left only through its buttons.
void KeepOnEscape(QWidget* window);

// Widens a small window whose caption would be cut in its title bar, keeping
// its controls centred. Call it before FitToScreen.
void FitCaption(QWidget* window);
// The width a caption needs in a title bar (bold title font, room for the icon).
int CaptionWidth(const QString& caption);

// Called by every window after setupUi: when the screen's available area is
// smaller than the window's designed size, the content scrolls instead of
// being cut, so nothing is out of reach on a 1024x768 screen. The controls
// move into a transparent scroll area (kFitScrollName) holding a container
// (kFitContentName) of the designed size; names, focus, highlights, the
// description line and what the window paints behind them are unchanged.
// Calling it again does nothing; a window that fits is left as it is.
void FitToScreen(QWidget* window);
class QScrollArea;
inline constexpr const char* kFitScrollName = "fitScroll";
inline constexpr const char* kFitContentName = "fitContent";
// The scroll area FitToScreen or FitCardToScreen gave the window; nullptr
// when it fits.
QScrollArea* FitScrollArea(QWidget* window);

// FitToScreen for a card: its panel (kCardPanelName) holds the toolbar, the
// data panels under it and the description line (kCardInfoName) along its
// bottom. When the card is larger than the screen, only the data area
// scrolls: the toolbar and the whole description line stay in view, and the
// panel takes the window's size up to the size it was drawn with. A window
// without such a panel is fitted as FitToScreen does.
void FitCardToScreen(QWidget* window);
inline constexpr const char* kCardPanelName = "panContainer";
inline constexpr const char* kCardInfoName = "panInfo";

// Enter on a focused push button presses it, in every window, as a desktop
// user expects (Qt presses it with the space bar only outside dialogs).
// Installed once on the application; installing again does nothing.
void InstallEnterPressesButtons();

// The backgrounds the windows paint: the cards' light blue, and the deeper
// blue fading to white of the launcher and the year windows.
inline const QColor kCardTop{0xdd, 0xe8, 0xfa};
inline const QColor kCardBottom{0x8f, 0xae, 0xe6};
inline const QColor kHomeTop{0x2f, 0x5f, 0xc8};
inline const QColor kHomeBottom{0xff, 0xff, 0xff};
// Fills the window with a vertical gradient (call from paintEvent).
void PaintGradient(QWidget* window, const QColor& top, const QColor& bottom);

