/*
 * Writes a placement job as CSV text and reads such text back row by row. The reader takes the
 * rows through row() and the comment lines through comment(), then one finish() copies what was
 * gathered into a PlacementJob or a WholeBoard. The calls share next_, the row number expected,
 * and sites_ and setups_, indexed by chip number with the base hole at 0. A bad row adds a problem
 * to the report and reading goes on; a report with any problem makes finish() leave its target
 * untouched.
 */
#include "jobfile/saved_job.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

#include "jobfile/number_field.h"
#include "jobfile/type_codes.h"
#include "text/round_trip_text.h"

namespace chipplan {

namespace {

constexpr std::string_view COMMENT =
    "# chipplan job: chip 0 is the base hole; x, y in table units; keyFlag 0 key up, 1 key down\n";

std::string chipName(int chip) { return chip == 0 ? "base hole" : "chip " + std::to_string(chip); }

// A designator as a comment holds it: a control character would end or
// garble the line.
std::string commentText(std::string_view designator) {
  std::string text(designator);
  // The cast matters where char is signed: a UTF-8 byte such as 0xC3 would be negative there,
  // count as below 0x20 and turn into "?".
  for (char& c : text)
    if (static_cast<unsigned char>(c) < 0x20 || c == 0x7F) c = '?';
  return text;
}

}  // namespace

std::string savedJobText(const PlacementJob& job, std::span<const std::string> designators) {
  std::string text(COMMENT);
  for (std::size_t k = 0; k < designators.size(); ++k)
    if (!designators[k].empty()) text += "# chip " + std::to_string(k + 1) + ": " + commentText(designators[k]) + '\n';
  text += SAVED_JOB_HEADER;
  text += '\n';
  const auto row = [&](int chip, SitePoint site, ChipSetup setup) {
    text += std::to_string(chip) + ',' + roundTripText(site.x) + ',' + roundTripText(site.y) + ',' +
            roundTripText(setup.typeCode) + ',' + roundTripText(setup.keyFlag) + '\n';
  };
  row(0, job.sites[0], job.setups[0]);
  for (int k = 1; k <= job.chipCount; ++k) row(k, job.sites[k], job.setups[k]);
  // The loop above writes no row for a negative count, so the count gets its own: -3 becomes
  // "-3,,,,". A count of 0 needs none, as row 0 alone reads back as 0 chips.
  if (job.chipCount < 0) text += std::to_string(job.chipCount) + ",,,,\n";
  return text;
}

void saveJob(const PlacementJob& job, OutputFile& file, std::string_view name) {
  writeWholeFile(file, name, savedJobText(job));
}

// The five names must stand in exactly this order, because row() takes its fields by position.
bool isSavedJobHeader(std::string_view line) {
  std::vector<std::string> fields;
  if (!splitFields(line, separatorOf(line), fields) || fields.size() != 5) return false;
  constexpr std::string_view NAMES[] = {"chip", "x", "y", "typecode", "keyflag"};
  for (std::size_t i = 0; i < fields.size(); ++i)
    if (comparedName(fields[i]) != NAMES[i]) return false;
  return true;
}

// Reports a bad field itself and returns nothing, so the caller skips its range check and no field
// is reported twice. A number with a unit is refused like text; one that parses must also pass the
// stricter typed reading.
std::optional<double> SavedJobReader::real(const std::string& field, std::string_view what, long line,
                                           JobFileReport& report) const {
  // Called while next_ is already the row after this one.
  const bool decimalComma = usesDecimalComma(separator_);
  const auto number = parseNumberField(field, decimalComma);
  const std::string where = " (" + chipName(next_ - 1) + ", " + std::string(what) + ")";
  if (!number || number->unit) {
    report.problem(fileName_, line, "'" + field + "' is not a number" + where);
    return std::nullopt;
  }
  if (!parseTypedNumberField(field, decimalComma)) {
    report.problem(fileName_, line,
                   "'" + field + "' is a number the dialogue reads as another real, or not at all" + where);
    return std::nullopt;
  }
  return number->value;
}

void SavedJobReader::row(std::string_view text, long line, JobFileReport& report) {
  if (!splitFields(text, separator_, fields_)) {
    report.problem(fileName_, line, "a quote is left open");
    return;
  }
  const auto chip = parseNumberField(fields_[0]);
  // The lower bound keeps a negative count within Int16 for the cast below. A large positive value
  // still passes as whole and is caught by the order check.
  const bool whole = chip && !chip->unit && chip->value == std::trunc(chip->value) && chip->value >= -32768;
  // A negative number is a count only straight after row 0, when next_ is 1. Once such a count is
  // stored, every further row is a problem.
  if (lowCount_ || (next_ == 1 && whole && chip->value < 0)) {
    const bool alone =
        whole && std::all_of(fields_.begin() + 1, fields_.end(), [](const auto& f) { return f.empty(); });
    if (lowCount_ || !alone) {
      report.problem(fileName_, line, "a count below 1 must be the last row, with no other field");
      return;
    }
    lowCount_ = static_cast<Int16>(chip->value);
    return;
  }
  const int expected = next_ < 0 ? 0 : next_;
  // Numbering resumes from the row found: if 4 comes where 3 is due, next_ becomes 5 and a
  // following row 5 is in order, so one gap gives one problem. The cap at 32767 keeps a huge
  // number within int.
  if (!whole || chip->value != expected) {
    report.problem(fileName_, line,
                   "'" + fields_[0] + "' where " + chipName(expected) + " comes next (rows 0, 1, 2, ... in order)");
    // The rows after a gap are then checked against the row found.
    if (whole && chip->value >= 0) next_ = static_cast<int>(std::min(chip->value, 32767.0)) + 1;
    return;
  }
  // Must come before the calls of real(), which names the chip as next_ - 1. It also advances for
  // a row with bad fields, so the next row is still judged by its own number.
  next_ = expected + 1;
  // Rows past a whole board's chips are only counted.
  if (expected > static_cast<int>(MAX_BOARD_CHIPS)) return;
  // After a gap this leaves default entries for the skipped chips, but the gap is already a
  // problem, so finish() never copies them.
  sites_.resize(static_cast<std::size_t>(expected) + 1);
  setups_.resize(static_cast<std::size_t>(expected) + 1);
  const bool base = expected == 0;
  const bool shortBase = base && fields_.size() == 3;
  if (fields_.size() != 5 && !shortBase) {
    report.problem(fileName_, line,
                   std::to_string(fields_.size()) + " fields where " + std::string(SAVED_JOB_HEADER) + " has 5");
  } else {
    const auto x = real(fields_[1], "x", line, report);
    const auto y = real(fields_[2], "y", line, report);
    // The base hole's typeCode and keyFlag belong to no chip.
    const auto code = shortBase || (base && fields_[3].empty()) ? 0.0 : real(fields_[3], "typeCode", line, report);
    const auto key = shortBase || (base && fields_[4].empty()) ? 0.0 : real(fields_[4], "keyFlag", line, report);
    const auto outside = [&](double v, std::string_view what, std::string_view range) {
      report.problem(fileName_, line,
                     roundTripText(v) + " is outside " + std::string(range) + " (" + chipName(expected) + ", " +
                         std::string(what) + ")");
    };
    // The base hole takes any real, as typed; the rest is held to what the
    // dialogue accepts.
    const std::string tableRange = "0.." + std::to_string(TABLE_RANGE);
    if (x && !base && !onTable(*x)) outside(*x, "x", tableRange);
    if (y && !base && !onTable(*y)) outside(*y, "y", tableRange);
    // Row 0 is not exempt here: a typeCode given for the base hole must lie in 0..999 too.
    if (code && !isTypeCode(*code)) outside(*code, "typeCode", "0..999");
    if (key && *key != 0 && *key != 1)
      report.problem(fileName_, line,
                     roundTripText(*key) + " is no keyFlag: 0 key up, 1 key down (" + chipName(expected) + ")");
    if (x && y) sites_[static_cast<std::size_t>(expected)] = {*x, *y};
    if (code && key) setups_[static_cast<std::size_t>(expected)] = {*code, *key};
  }
}

void SavedJobReader::finish(JobFileReport& report, PlacementJob& job) const {
  if (next_ < 0) report.problem(fileName_, 0, "no row 0, the base hole");
  // Rows 0 to 2 leave next_ at 3, which is 2 chips. Too many chips become a problem here, so the
  // return below keeps the copy loop from indexing past MAX_CHIPS.
  if (next_ - 1 > MAX_CHIPS)
    report.problem(fileName_, 0,
                   std::to_string(next_ - 1) + " chips: the table takes at most " + std::to_string(MAX_CHIPS));
  if (!report.ok()) return;
  const int chips = lowCount_ ? *lowCount_ : next_ - 1;
  job.chipCount = static_cast<Int16>(chips);
  // The lower limit of 0 copies the base hole even when the count is negative.
  for (int k = 0; k <= std::max(chips, 0); ++k) {
    job.sites[k] = sites_[static_cast<std::size_t>(k)];
    job.setups[k] = setups_[static_cast<std::size_t>(k)];
  }
}

void SavedJobReader::comment(std::string_view text) {
  constexpr std::string_view LEAD = "# chip ";
  if (!text.starts_with(LEAD)) return;
  // In "# chip 3: U17" the lead takes 7 characters, the number runs up to the colon at 8 and the
  // designator starts at 10. A line without ": " is an ordinary comment.
  const std::size_t colon = text.find(": ", LEAD.size());
  if (colon == std::string_view::npos) return;
  const auto number = shortDecimal(text.substr(LEAD.size(), colon - LEAD.size()));
  if (!number) return;
  const auto chip = static_cast<std::size_t>(*number);
  // Chip 0 is the base hole and takes no designator. The upper limit also bounds the resize below,
  // whatever number the comment holds.
  if (chip == 0 || chip > MAX_BOARD_CHIPS) return;
  if (designators_.size() <= chip) designators_.resize(chip + 1);
  // A later comment for the same chip replaces the earlier one.
  designators_[chip] = text.substr(colon + 2);
}

void SavedJobReader::finish(JobFileReport& report, WholeBoard& board) const {
  if (next_ < 0) report.problem(fileName_, 0, "no row 0, the base hole");
  // Without a base row next_ - 1 is -2, which would wrap to a huge unsigned count; the max turns
  // it into 0.
  if (static_cast<std::size_t>(std::max(next_ - 1, 0)) > MAX_BOARD_CHIPS)
    report.problem(
        fileName_, 0,
        std::to_string(next_ - 1) + " chips: a board split into jobs takes at most " + std::to_string(MAX_BOARD_CHIPS));
  if (!report.ok()) return;
  board.baseHole = sites_[0];
  board.chips.clear();
  // designators_ reaches only as far as the highest chip named in a comment, so chips beyond it
  // get an empty name.
  for (std::size_t k = 1; k < sites_.size() && !lowCount_; ++k)
    board.chips.push_back({k < designators_.size() ? designators_[k] : "", sites_[k], setups_[k]});
}

}  // namespace chipplan
