/*
 * Keeps the process's one autoplay choice in a variable behind a setter and getter.
 */
#include "screens/AutoplayChoice.h"

namespace letterlanes {

namespace {
AutoplayChoice gChoice;
}  // namespace

void SetAutoplayChoice(const AutoplayChoice& choice) { gChoice = choice; }
const AutoplayChoice& GetAutoplayChoice() { return gChoice; }

}  // namespace letterlanes
