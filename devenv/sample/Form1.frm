VERSION 4.00
Begin VB.Form Form1
   Caption         =   "Form1"
   ClientHeight    =   3195
   ClientWidth     =   4680
End
Attribute VB_Name = "Form1"
Option Explicit

Private Sub Form_Load()
    Caption = "Hello"
End Sub
