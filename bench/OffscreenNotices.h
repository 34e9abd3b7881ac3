// The window benchmarks run on Qt's offscreen platform. It has no window manager to hand
// size hints to and says so each time a window is shown, and a session without
// XDG_RUNTIME_DIR (root, CI) gets Qt's own fallback folder with a notice. Neither bears on a
// figure; these notices, and only these, are dropped so that the figures stand alone.
#pragma once

#include <QtGlobal>

#include <array>
#include <string_view>

namespace bench {
inline constexpr std::array<std::string_view, 2> HarmlessOffscreenNotices = {
    "This plugin does not support propagateSizeHints()",
    "QStandardPaths: XDG_RUNTIME_DIR not set",
};

inline QtMessageHandler& PassedOnHandler() {
  static QtMessageHandler handler = nullptr;
  return handler;
}

inline void DropHarmlessNotice(QtMsgType Type, const QMessageLogContext& Context, const QString& Message) {
  const QByteArray text = Message.toUtf8();
  for (std::string_view notice : HarmlessOffscreenNotices)
    if (std::string_view(text.constData(), size_t(text.size())).starts_with(notice)) return;
  if (QtMessageHandler previous = PassedOnHandler()) previous(Type, Context, Message);
}

// Call before the QApplication is made.
inline void DropHarmlessOffscreenNotices() { PassedOnHandler() = qInstallMessageHandler(DropHarmlessNotice); }
}  // namespace bench
