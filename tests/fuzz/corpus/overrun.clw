!region File Declaration
T FILE,
record RECORD
!endregion
T FILE,
Record RECORD
A
END
!region File Declaration
T FILE,
Record RECORD
A
!endregion
B
T FILE,
Record RECORD
