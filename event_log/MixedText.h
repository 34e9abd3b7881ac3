#pragma once
// A row text made of texts of ours (phrases, field names, numbers) and bytes of a record,
// kept apart so that each part is widened by its own rule when shown: ours through the
// language's code-page row, the record's through the system's code page.
#include <QString>

#include <string>
#include <utility>
#include <vector>

class TMixedText {
 public:
  TMixedText() = default;
  // Ours.
  // A plain text is ours: phrases and field names join record bytes without ceremony.
  TMixedText(std::string Text) { Ours(std::move(Text)); }
  TMixedText(const char* Text) : TMixedText(std::string(Text)) {}

  TMixedText& Ours(std::string Text) { return Add(false, std::move(Text)); }
  TMixedText& Record(std::string Bytes) { return Add(true, std::move(Bytes)); }
  TMixedText& operator+=(const TMixedText& More) {
    for (const TPart& part : More.parts_) Add(part.FromRecord, part.Text);
    return *this;
  }
  friend TMixedText operator+(TMixedText A, const TMixedText& B) { return A += B; }

  // The single-byte text as one piece.
  std::string Joined() const {
    std::string text;
    for (const TPart& part : parts_) text += part.Text;
    return text;
  }
  template <typename TWidenOurs, typename TWidenRecord>
  QString Widened(const TWidenOurs& WidenOurs, const TWidenRecord& WidenRecord) const {
    QString text;
    for (const TPart& part : parts_) text += part.FromRecord ? WidenRecord(part.Text) : WidenOurs(part.Text);
    return text;
  }

 private:
  struct TPart {
    bool FromRecord;
    std::string Text;
  };
  TMixedText& Add(bool FromRecord, std::string Text) {
    if (Text.empty()) return *this;
    if (!parts_.empty() && parts_.back().FromRecord == FromRecord)
      parts_.back().Text += Text;
    else
      parts_.push_back({FromRecord, std::move(Text)});
    return *this;
  }
  std::vector<TPart> parts_;
};

// Bytes of a record as a part of a mixed text.
inline TMixedText FromRecord(std::string Bytes) { return TMixedText().Record(std::move(Bytes)); }
