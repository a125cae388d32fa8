/*
 * Writes the saved win count into its label at each enabling; with nothing saved yet it reads "0
 * TOP 1".
 */
#include "ui/TopsCounter.h"

#include <string>

#include "flow/DataManager.h"
#include "platform/ui/UiText.h"

namespace isle {

void TopsCounter::VisitFields(FieldVisitor& v) { v("tCount", tCount); }

void TopsCounter::OnEnable() {
    DataManager* data = dataManager();
    if (tCount && data) tCount->SetText(std::to_string(data->GetInt(TOPS_KEY, 0)) + " TOP 1");
}

}  // namespace isle
