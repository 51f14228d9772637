#pragma once

class AutomationClass;

// The automation interface of EditorClass, its members in interface order.
const AutomationClass &editorClassAutomation();
