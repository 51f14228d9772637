#pragma once

class AutomationClass;

// The automation interface of WizardClass, its members in interface order.
const AutomationClass &wizardClassAutomation();
