#pragma once
// What a settings page needs from the window that holds it. The main window implements
// it; a page reaches the module and the other pages only through these methods.
struct MainTimings;
class PageRecordOrigins;
class TRUX2;

class PageHost {
 public:
  // The device link; nullptr before start-up and after closing.
  virtual TRUX2* Link() const = 0;
  // Which records the attached module gave and which the user set since: the write of all
  // settings sends only those.
  virtual PageRecordOrigins& RecordOrigins() = 0;
  virtual const MainTimings& Timings() const = 0;

 protected:
  ~PageHost() = default;
};
