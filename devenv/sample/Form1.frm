Attribute VB_Name = "Form1"
Option Explicit

Private Sub Form_Load()
    Caption = "Hello"
End Sub
