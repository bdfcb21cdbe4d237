!region File Declaration
!endregion
