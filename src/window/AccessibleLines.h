// SPDX-FileCopyrightText: The Ackermann developers
// SPDX-License-Identifier: MIT

#pragma once

// What assistive technology is told of the result list: a table of one
// column, a row and a cell for each line, with the list's name and
// description. Qt's own accessible list is a list of items, and Orca counts
// a list's items by asking for each one and its role in turn: for the 2193
// lines of AK(4, 2) about a second after Tab reaches the list. A table
// tells its number of rows at once.
//
// A cell stands for its line until the list's lines change; then a screen
// reader asks for the cells anew.

// Has every ResultList told of as such a table; once, before the first
// list is told of.
void tellOfResultListsAsTables();
