   PROGRAM

   INCLUDE('ABERROR.INC'),ONCE

   MAP
   END

SilentRunning        BYTE(0)

!region File Declaration
ClientesAlias        FILE,DRIVER('MSSQL'),PRE(CLA),BINDABLE,THREAD,EXTERNAL(''),DLL(dll_mode)
CLA:PK_Clientes          KEY(CLA:Codigo),NOCASE,OPT,PRIMARY
Record                   RECORD,PRE()
Codigo                      LONG,NAME('codigo')
RazonSocial                 STRING(60),NAME('razon_social')
                         END
                     END

Pedidos              FILE,DRIVER('TOPSPEED'),PRE(PED),BINDABLE,THREAD,EXTERNAL(''),DLL(dll_mode)
PED:PorNumero            KEY(PED:Numero),NOCASE,OPT,PRIMARY
PED:PorCliente           KEY(PED:Cliente,-PED:Fecha),DUP,NOCASE
PED:Notas                MEMO(2000)
Record                   RECORD,PRE()
Numero                      LONG
Cliente                     LONG
Fecha                       DATE
Importe                     DECIMAL(11,2)
                         END
                     END

ClientesApp          FILE,DRIVER('MSSQL'),OWNER(GLO:Conexion),NAME('dbo.Clientes'),PRE(CAP),THREAD
CAP:PorCodigo            KEY(CAP:Codigo),NOCASE,OPT
Record                   RECORD,PRE()
Codigo                      LONG,NAME('codigo')
                         END
                     END
!endregion

   CODE
