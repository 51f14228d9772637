#pragma once

class AutomationClass;
struct AddInEdition;

// The automation interfaces of an edition's Application (its class name the edition's) and of
// its MenuEvent handlers, their members in interface order.
const AutomationClass &applicationAutomation(const AddInEdition &edition);
const AutomationClass &menuEventAutomation(const AddInEdition &edition);
