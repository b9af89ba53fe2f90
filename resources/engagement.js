// The engine that decides which nudges show.
