#pragma once
// A row text made of texts of ours (phrases, field names, numbers) and bytes of a record,
// kept apart so that each part is widened by its own rule when shown: ours through the
// language's code-page row, the record's through the system's code page.
//
// The bytes are one buffer; the record's parts are runs of offsets into it, the first few
// held in place, so building a text costs what building the plain string would.
#include "asciiTOunicode.h"

#include <QString>

#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

class TMixedText {
 public:
  TMixedText() = default;
  // A plain text is ours: phrases and field names join record bytes without ceremony.
  TMixedText(std::string Text) : bytes_(std::move(Text)) {}
  TMixedText(const char* Text) : bytes_(Text) {}

  // Room for a row's text at once instead of growing it part by part.
  TMixedText& Reserve(size_t Bytes) {
    bytes_.reserve(Bytes);
    return *this;
  }
  TMixedText& Ours(std::string_view Text) {
    bytes_.append(Text);
    return *this;
  }
  TMixedText& Record(std::string_view Bytes) {
    const size_t begin = bytes_.size();
    bytes_.append(Bytes);
    AddRecordRun(begin, bytes_.size());
    return *this;
  }
  TMixedText& operator+=(const TMixedText& More) {
    // Appending changes this text's bytes, run count and last run while More is read, so
    // a text appended to itself is appended as a copy.
    if (&More == this) return *this += TMixedText(More);
    const size_t shift = bytes_.size();
    bytes_.append(More.bytes_);
    for (size_t i = 0; i < More.runCount_; ++i) {
      const TRun run = More.Run(i);
      AddRecordRun(run.Begin + shift, run.End + shift);
    }
    return *this;
  }
  friend TMixedText operator+(TMixedText A, const TMixedText& B) { return std::move(A += B); }
  friend TMixedText operator+(TMixedText A, const std::string& B) { return std::move(A.Ours(B)); }
  friend TMixedText operator+(TMixedText A, const char* B) { return std::move(A.Ours(B)); }

  // The single-byte text as one piece.
  const std::string& Joined() const& { return bytes_; }
  std::string Joined() && { return std::move(bytes_); }
  size_t Size() const { return bytes_.size(); }

  // Writes Size() code units to Out: ours through Ours, the record's through Record.
  void WidenInto(char16_t* Out, const TByteWidening& Ours, const TByteWidening& Record) const {
    if (runCount_ == 0 || AllBelow0x80(bytes_)) return WidenBytes(bytes_, Ours, Out);
    size_t done = 0;
    for (size_t i = 0; i < runCount_; ++i) {
      const TRun run = Run(i);
      WidenBytes(Part(done, run.Begin), Ours, Out + done);
      WidenBytes(Part(run.Begin, run.End), Record, Out + run.Begin);
      done = run.End;
    }
    WidenBytes(Part(done, bytes_.size()), Ours, Out + done);
  }
  QString Widened(const TByteWidening& Ours, const TByteWidening& Record) const {
    QString text(static_cast<qsizetype>(bytes_.size()), Qt::Uninitialized);
    WidenInto(reinterpret_cast<char16_t*>(text.data()), Ours, Record);
    return text;
  }
  // Part by part, for widening rules that are not tables.
  template <typename TWidenOurs, typename TWidenRecord>
  QString Widened(const TWidenOurs& WidenOurs, const TWidenRecord& WidenRecord) const {
    QString text;
    size_t done = 0;
    for (size_t i = 0; i < runCount_; ++i) {
      const TRun run = Run(i);
      if (run.Begin > done) text += WidenOurs(std::string(Part(done, run.Begin)));
      text += WidenRecord(std::string(Part(run.Begin, run.End)));
      done = run.End;
    }
    if (done < bytes_.size()) text += WidenOurs(std::string(Part(done, bytes_.size())));
    return text;
  }

 private:
  struct TRun {
    uint32_t Begin;
    uint32_t End;
  };
  static constexpr size_t RunsInPlace = 4;

  std::string_view Part(size_t Begin, size_t End) const { return std::string_view(bytes_).substr(Begin, End - Begin); }
  TRun Run(size_t I) const { return I < RunsInPlace ? inPlace_[I] : more_[I - RunsInPlace]; }
  TRun& Run(size_t I) { return I < RunsInPlace ? inPlace_[I] : more_[I - RunsInPlace]; }
  void AddRecordRun(size_t Begin, size_t End) {
    if (Begin == End) return;
    if (runCount_ > 0 && Run(runCount_ - 1).End == Begin) {
      Run(runCount_ - 1).End = static_cast<uint32_t>(End);
      return;
    }
    const TRun run{static_cast<uint32_t>(Begin), static_cast<uint32_t>(End)};
    if (runCount_ < RunsInPlace)
      inPlace_[runCount_] = run;
    else
      more_.push_back(run);
    ++runCount_;
  }

  std::string bytes_;
  std::array<TRun, RunsInPlace> inPlace_{};
  std::vector<TRun> more_;
  size_t runCount_ = 0;
};

// Bytes of a record as a part of a mixed text.
inline TMixedText FromRecord(std::string_view Bytes) { return TMixedText().Record(Bytes); }
