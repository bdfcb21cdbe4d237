!region File Declaration
Clientes	FILE,DRIVER('TOPSPEED'),PRE(CLI)   
CLI:PorCodigo		KEY(CLI:Codigo),PRIMARY
Record			RECORD,PRE()
codigo			  long
Nombre			  STRING(40)	
			END
		END
!endregion
