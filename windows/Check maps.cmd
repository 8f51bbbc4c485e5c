@echo off
rem Drop one map or several onto this file: Tovrik checks each before it is played,
rem one line for each place where the level will not load, the game ends or a part
rem does nothing, and a line of counts for each map.
"%~dp0tovrik.exe" --check -- %*
echo.
pause
