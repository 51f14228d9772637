#pragma once

class AutomationClass;

// The automation interface of LibraryClass, its members in interface order.
const AutomationClass &libraryClassAutomation();
