#!/bin/sh
# Stands for a program that runs but never shows a window: the desktop check must say so.
exec sleep 60
