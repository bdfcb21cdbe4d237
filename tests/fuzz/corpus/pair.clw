!region File Declaration
Clientes FILE,DRIVER(1),PRE(C)
K KEY(C:A)
Record RECORD
A LONG
G GROUP
X	LONG
 END
 END
END
!endregion
!region File Declaration
clientes FILE,
Record RECORD
A  LONG
END
