!region File Declaration
Dir\Tab              FILE,DRIVER('DOS'),PRE(DT)
Record                   RECORD,PRE()
Ruta                        STRING('D:\Datos')
Nota                        STRING(10)   !uno
dos
                         END
                     END
UnoDos              FILE,DRIVER('DOS'),PRE(UD)
Record                   RECORD,PRE()
Campo                       LONG
                         END
                     END
AÑos                 FILE,DRIVER('DOS'),PRE(AN)
Record                   RECORD,PRE()
Importe                     DECIMAL(12,2)   !en €, éxito
                         END
                     END
!endregion
