#pragma once
// A status bar of panels that also holds child controls (LEDs, labels, icons) inside its
// panels. A panel takes its design width or, where its text and controls need more in the
// language and font of the moment, that.
#include <QStatusBar>

#include <initializer_list>
#include <vector>

class QLabel;
class QFrame;
class QHBoxLayout;

class TAdvStatusBar : public QStatusBar {
  Q_OBJECT
 public:
  // Design widths of the panels in pixels; the last panel also takes what is left.
  TAdvStatusBar(std::initializer_list<int> PanelWidths, QWidget* parent = nullptr);

  int PanelCount() const { return static_cast<int>(panels_.size()); }
  QString PanelText(int Index) const;
  void SetPanelText(int Index, const QString& Text);
  // Places Control inside panel Index, left of the panel's text.
  void AddChildControl(int Index, QWidget* Control);
  QFrame* Panel(int Index) const;

 protected:
  bool eventFilter(QObject* Watched, QEvent* Event) override;

 private:
  struct PanelParts {
    QFrame* frame;
    QHBoxLayout* layout;
    QLabel* text;
    int designWidth;
    bool takesTheRest;
  };
  void FitPanel(PanelParts& Panel);
  std::vector<PanelParts> panels_;
};
