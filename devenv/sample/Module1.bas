Attribute VB_Name = "Module1"
Option Explicit

Public Function Twice(ByVal Value As Long) As Long
    Twice = Value * 2
End Function
